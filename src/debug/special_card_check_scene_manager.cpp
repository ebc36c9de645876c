#include "debug/special_card_check_scene_manager.h"

#include <algorithm>

#include "battle/model/player/field_card_controller.h"
#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "engine/base/text.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/widget_utils.h"
#include "net/asset_bundle_manager.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kItemTemplate[] = "UI/Debug/SpecialCardCheckScene/SelectItem";
constexpr float kCardScale = 80;
const Vec3 kCardPosition{0, -180, -240};

Ref<SpecialCardCheckSceneManager> CheckScene() { return SceneBase::GetInstance().As<SpecialCardCheckSceneManager>(); }

}  // namespace

// The scene

std::string SpecialCardCheckSceneManager::DisplayName(const std::string& bundleName, int field) {
    const std::vector<std::string> fields = Split(bundleName, '_');
    return field < std::ssize(fields) ? ToUpper(fields[field]) : std::string();
}

void SpecialCardCheckSceneManager::SceneInitRequest() {
    DataManager::Instance().AddMasterInitRequestData(CardMaster::Instance());
    DataManager::Instance().MasterInitRequest(DataManagerBase::UseCache::kNone, 4);
}

void SpecialCardCheckSceneManager::CreateSceneLayout() {
    _anim2DNames.clear();
    _particleNames.clear();
    const Json manifest = AssetBundleManifest::GetLocalManifestJson();
    for (const auto& [key, entry] : manifest.items()) {
        std::string name;
        try {
            name = AssetBundleManifest(entry).Name();
        } catch (const std::exception&) {
            continue;
        }
        if (Contains(name, kAnim2DMarker)) _anim2DNames.push_back(name);
        if (Contains(name, kParticleMarker)) _particleNames.push_back(name);
    }
    if (_anim2DNames.empty()) return LogoSceneManager::ReplaceScene();
    WidgetManager::CreateTemplate("UI/Debug/SpecialCardCheckScene/MainUI");
}

VELTRUNE_COMPONENT(SpecialCardCheckSceneManager);

// The view

bool SpecialCardCheckSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    SetButtonMotionAndCallback(
        "SS/SelectButton", Bind([this] {
            const Ref<SelectSPCardPopup> popup = SelectSPCardPopup::Create();
            if (!popup) return;
            popup->SetSelectCallback(Bind(&SpecialCardCheckSceneMainUIManager::SelectSSCallback));
            popup->Open();
        }));
    SetButtonMotionAndCallback(
        "Particle/SelectButton", Bind([this] {
            const Ref<SelectParticlePopup> popup = SelectParticlePopup::Create();
            if (!popup) return;
            popup->SetSelectCallback(Bind(&SpecialCardCheckSceneMainUIManager::SelectParticleCallback));
            popup->Open();
        }));
    SetButtonMotionAndCallback(
        "Rarity/SelectButton", Bind([this] {
            const Ref<SelectRarityPopup> popup = SelectRarityPopup::Create();
            if (!popup) return;
            popup->SetSelectCallback(Bind(&SpecialCardCheckSceneMainUIManager::SelectRarityCallback));
            popup->Open();
        }));
    SetButtonMotionAndCallback("SetGrayScaleButton", Bind(&SpecialCardCheckSceneMainUIManager::ToggleGray));
    return true;
}

void SpecialCardCheckSceneMainUIManager::ToggleGray() {
    if (!_card) return;
    _isGray = !_isGray;
    _card->SetGrayScale(_isGray, kGrayR, kGrayG, kGrayB);
}

void SpecialCardCheckSceneMainUIManager::SelectSSCallback(const std::string& name) {
    _selectAnim2DName = name;
    ReplaceTextString("SS/SelectedName", name);
    SetCard();
}

void SpecialCardCheckSceneMainUIManager::SelectParticleCallback(const std::string& name) {
    _selectParticleName = name;
    ReplaceTextString("Particle/SelectedName", name.empty() ? "Not Select." : name);
    SetCard();
}

void SpecialCardCheckSceneMainUIManager::SelectRarityCallback(const std::string& name) {
    ReplaceTextString("Rarity/SelectedName", name);
    const auto found = std::ranges::find(SelectRarityPopup::kRarities, name);
    if (found != SelectRarityPopup::kRarities.end()) {
        _selectRarityIndex = static_cast<int32_t>(found - SelectRarityPopup::kRarities.begin()) + 1;
    }
    SetCard();
}

void SpecialCardCheckSceneMainUIManager::SetCard() {
    if (_selectAnim2DName.empty() || _selectRarityIndex == 0) return;
    if (_card) _card->DestroySceneObject();
    _card = nullptr;

    uint32_t cardId = 0;
    for (const auto& row : CardMaster::Instance().GetValueToList()) {
        if (static_cast<int32_t>(row->GetRarity()) == _selectRarityIndex && row->IsCharacter()) cardId = row->_cardId;
    }
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (!row) return;
    // A copy: the live row must not turn special, which would keep the card from being crafted until the next load.
    const auto sample = std::make_shared<CardMasterValue>(*row);
    sample->_specialCard = true;
    sample->SetSpecialCardParticlePath(_selectParticleName.empty() ? "" : "SPCard/" + _selectParticleName);
    sample->SetSpecialCardAnim2DPath("SPCard/" + _selectAnim2DName + "/Prefab/" + _selectAnim2DName);
    _card = CreateUiCard(sample, GetChildren("CardParent"), kCardPosition, kCardScale, SortingLayerKind::kMainUILayer);
    _card->ShowDetail();
    _card->SetGrayScale(_isGray, kGrayR, kGrayG, kGrayB);
}

VELTRUNE_COMPONENT(SpecialCardCheckSceneMainUIManager);

// The popups

bool SelectNamePopupBase::Init() {
    if (!PopupBase::Init()) return false;
    std::vector<std::string> names = Names();
    std::ranges::sort(names);
    for (const std::string& name : names)
        _cards.push_back(SpecialCardCheckSceneManager::DisplayName(name, NameField()));
    float y = kFirstY;
    if (const std::string none = NoneLabel(); !none.empty()) {
        AddEntry(none, "", y);
        y += kStepY;
    }
    for (const std::string& card : _cards) {
        AddEntry(card, card, y);
        y += kStepY;
    }
    SetCloseButton();
    return true;
}

void SelectNamePopupBase::AddEntry(const std::string& label, const std::string& value, float y) {
    const SceneObject entry = WidgetManager::CreateTemplate(kItemTemplate, GetChildren("Popup/ItemParent"));
    if (!entry) return;
    entry->SetName("SelectItem" + label);
    if (const Ref<Label> text = entry.GetChildren<Label>("Label")) text->SetText(label);
    entry.SetLocalPositionY(y);
    if (const Ref<ButtonMotion> button = entry.GetComponent<ButtonMotion>()) {
        button->SetOnPressCallback(Bind([this, value] { Choose(value); }));
    }
}

void SelectNamePopupBase::Choose(const std::string& value) {
    SetCloseEndCallback([callback = _callback, value] {
        if (callback) callback(value);
    });
    Close();
}

Ref<SelectSPCardPopup> SelectSPCardPopup::Create() {
    return WidgetManager::CreateTemplate<SelectSPCardPopup>("UI/Debug/SpecialCardCheckScene/SelectSPCardPopup");
}

std::vector<std::string> SelectSPCardPopup::Names() const {
    const Ref<SpecialCardCheckSceneManager> scene = CheckScene();
    return scene ? scene->GetAnim2DNames() : std::vector<std::string>{};
}

Ref<SelectParticlePopup> SelectParticlePopup::Create() {
    return WidgetManager::CreateTemplate<SelectParticlePopup>("UI/Debug/SpecialCardCheckScene/SelectParticlePopup");
}

std::vector<std::string> SelectParticlePopup::Names() const {
    const Ref<SpecialCardCheckSceneManager> scene = CheckScene();
    return scene ? scene->GetParticleNames() : std::vector<std::string>{};
}

Ref<SelectRarityPopup> SelectRarityPopup::Create() {
    return WidgetManager::CreateTemplate<SelectRarityPopup>("UI/Debug/SpecialCardCheckScene/SelectRarityPopup");
}

bool SelectRarityPopup::Init() {
    if (!PopupBase::Init()) return false;
    for (const char* rarity : kRarities) {
        SetButtonMotionAndCallback(std::string("Popup/ItemParent/") + rarity, Bind([this, word = std::string(rarity)] {
                                       SetCloseEndCallback([callback = _callback, word] {
                                           if (callback) callback(word);
                                       });
                                       Close();
                                   }));
    }
    SetCloseButton();
    return true;
}

VELTRUNE_COMPONENT(SelectSPCardPopup);
VELTRUNE_COMPONENT(SelectParticlePopup);
VELTRUNE_COMPONENT(SelectRarityPopup);

}  // namespace veltrune
