/*
 * Opens the deck editor on one deck and ties its header to the card list. ReplaceScene leaves the
 * class, slot and status in a singleton, and CreateSceneLayout reads them back to fill the header,
 * create the list and announce a deck that was just made. From then on the scene mostly passes
 * input on: touches become drag positions for the list, the back key becomes its return button,
 * and a confirmed name goes from the header's name entry to the list.
 */
#include "scenes/deck/edit/edit_deck_scene_manager.h"

#include "data/master/class_master.h"
#include "data/user/user_deck.h"
#include "engine/ui/label.h"
#include "framework/framework.h"
#include "framework/widget/widget_utils.h"
#include "scenes/deck/deck_name_input_popup.h"
#include "scenes/deck/edit/card_list_ui.h"
#include "scenes/deck/edit/edit_deck_popups.h"

namespace veltrune {
namespace {

using AutoStatus = EditDeckSceneManager::EditDeckAutoStatus;

// Carries the arguments of ReplaceScene over to CreateSceneLayout. The values stay until the next
// ReplaceScene overwrites them.
struct EditDeckVisit : Singleton<EditDeckVisit> {
    CardClass _deckClass = CardClass::kSev;
    uint32_t _deckUid = 0;
    AutoStatus _status = AutoStatus::kNone;
};

constexpr char kUiTemplate[] = "UI/Scenes/EditDeckScene/EditDeckScene";
constexpr Color kCardNumOver = Color::Hex(0xff4a3a);

}  // namespace

void EditDeckSceneManager::ReplaceScene(CardClass deckClass, uint32_t deckUid, EditDeckAutoStatus status) {
    EditDeckVisit& visit = EditDeckVisit::Instance();
    visit._deckClass = deckClass;
    visit._deckUid = deckUid;
    visit._status = status;
    Enter();
}

void EditDeckSceneManager::CreateSceneLayout() {
    EditDeckVisit& visit = EditDeckVisit::Instance();
    std::string name;
    // Slot 0 has no row to look up. A slot that is not found ends the same way: the caller's class
    // stays and the name is made up below.
    if (visit._deckUid != 0) {
        if (const auto deck = UserDeck::Instance().TryGetValue(visit._deckUid)) {
            // The row's class replaces the caller's and is written back to the visit, because the
            // label and the card list below both take it from there.
            visit._deckClass = deck->GetDeckClass();
            name = deck->_name;
        }
    }
    // Reached by new decks, and also by a saved deck whose stored name is empty. Without a class
    // row the name falls back to a fixed text.
    if (name.empty()) {
        const auto classRow = ClassMaster::Instance().TryGetValue(static_cast<uint32_t>(visit._deckClass));
        name = classRow ? classRow->_name + "デッキ" : "新しいデッキ";
    }

    _uiManager = WidgetManager::CreateTemplate<EditDeckSceneMainUIManager>(kUiTemplate);
    _uiManager->SetClassLabel(visit._deckClass);
    _uiManager->SetDeckName(name);
    // The list does not exist yet at this point, so the callback looks at the member when a name
    // arrives instead of capturing the list here.
    _uiManager->SetDeckNameInput(visit._deckUid, Bind([this](const std::string& newName) {
                                     if (_cardListUI) _cardListUI->InputDeckName(newName);
                                 }));
    _cardListUI = CardListUI::Create(visit._deckClass, visit._deckUid, 0, false);
    // Must come after the card list is created, as the notice asks it for the missing copies
    // without a null check.
    OpenCreateNotice();
}

// Shows at most one notice. Missing copies outrank the way the deck was made: a deck from a code
// that lacks 2 copies gets only the notice about the 2, and the code notice appears when the
// number is 0.
void EditDeckSceneManager::OpenCreateNotice() const {
    const AutoStatus status = EditDeckVisit::Instance()._status;
    if (status == AutoStatus::kNone) return;
    if (const int notPossNum = _cardListUI->GetNotPossNum(); notPossNum >= 1) {
        EditDeckNotPossCreatePopup::Create(notPossNum);
        return;
    }
    switch (status) {
        case AutoStatus::kDeckCode: EditDeckCodeCreatePopup::Create(); break;
        case AutoStatus::kDeckCopy: EditDeckCopyCreatePopup::Create(); break;
        case AutoStatus::kDeckAuto: EditDeckAutoCreatePopup::Create(); break;
        case AutoStatus::kNone: break;
    }
}

void EditDeckSceneManager::SceneTransitionFinish() {
    SetIsTouchActive(true);
    PagedScene::SceneTransitionFinish();
}

void EditDeckSceneManager::OnTouchBegan(Vec3 position) { SetDragCardPos(position); }
void EditDeckSceneManager::OnTouchMoved(Vec3 position) { SetDragCardPos(position); }

// Touches arrive as points of the main camera while the list is drawn by the UI camera, so the
// point is converted first. A touch that comes before the list exists is dropped.
void EditDeckSceneManager::SetDragCardPos(Vec3 position) const {
    if (!_cardListUI) return;
    const Vec3 point = WidgetUtils::mainCameraToUICameraWorldPoint(position);
    _cardListUI->SetDragCardPos(point.x, point.y, point.z);
}

// Leaving is left to the list, so that the key takes the same path as its return button.
void EditDeckSceneManager::LeaveByBackKey() {
    if (_cardListUI) _cardListUI->OnPushedReturnButton();
}

void EditDeckSceneMainUIManager::SetDeckNameInput(uint32_t deckUID, std::function<void(const std::string&)> callback) {
    _deckNameInputCallback = std::move(callback);
    SetButtonMotionAndCallback(kDeckNameInputObjectName, Bind(&EditDeckSceneMainUIManager::OpenDeckNameInput, deckUID));
}

// The entry starts from the text now on the label, so a name changed earlier in this visit is
// offered again even if it is not saved.
void EditDeckSceneMainUIManager::OpenDeckNameInput(uint32_t deckUID) {
    const auto popup = DeckNameInputPopup::Create(deckUID, GetChildren<Label>(kDeckNameObjectName)->Text());
    if (!popup) return;
    popup->SetLayerAllChildren(LayerKind::kUI2);
    // The label changes first, then the stored callback hands the name to the owner.
    popup->SetDeckNameUpdateCallback(Bind([this](const std::string& name) {
        SetDeckName(name);
        Call(_deckNameInputCallback, name);
    }));
    popup->Open();
}

void EditDeckSceneMainUIManager::SetDeckName(const std::string& name) const {
    ReplaceTextString(kDeckNameObjectName, name);
}

void EditDeckSceneMainUIManager::SetClassLabel(CardClass cls) const {
    ReplaceTextString("DeckInfo/ClassName", ClassUtils::GetClassName(cls, ClassUtils::NameKind::kFull));
}

void EditDeckSceneMainUIManager::SetSoul(unsigned num) const { ReplaceTextString("DeckInfo/SoulNum", num); }

// A deck of exactly kBattleDeckCard cards still shows white; one card more turns the number red.
void EditDeckSceneMainUIManager::SetDeckCardNum(unsigned num) const {
    ReplaceTextString("DeckInfo/NowCardNum", fmt::format("{} / {}", num, SettingMax::kBattleDeckCard));
    ReplaceTextColor("DeckInfo/NowCardNum",
                     num <= static_cast<unsigned>(SettingMax::kBattleDeckCard) ? Color::White() : kCardNumOver);
}

// Only the kR count is shown against its limit, kUserCardMaxRareUse. A rarity outside these four
// changes no label.
void EditDeckSceneMainUIManager::SetRarityCardNum(CardRare rare, int num) const {
    switch (rare) {
        case CardRare::kB: ReplaceTextString("DeckInfo/BronzeFrame/Label", num); break;
        case CardRare::kS: ReplaceTextString("DeckInfo/SilverFrame/Label", num); break;
        case CardRare::kG: ReplaceTextString("DeckInfo/GoldFrame/Label", num); break;
        case CardRare::kR:
            ReplaceTextString("DeckInfo/RainbowFrame/Label",
                              fmt::format("{}/{}", num, SettingMax::kUserCardMaxRareUse));
            break;
    }
}

void EditDeckSceneMainUIManager::SetSaveButtonCallback(Action action) const {
    SetButtonMotionAndCallback("SaveButton", std::move(action));
}

void EditDeckSceneMainUIManager::SetCheckButtonCallback(Action action) const {
    SetButtonMotionAndCallback("CheckButton", std::move(action));
}

void EditDeckSceneMainUIManager::SetEnableSaveButton(bool flg) const { SetButtonEnabled("SaveButton", flg); }

VELTRUNE_COMPONENT(EditDeckSceneMainUIManager);
VELTRUNE_COMPONENT(EditDeckSceneManager);

}  // namespace veltrune
