#include "scenes/deck/filter_popup.h"

#include "data/user/user_card.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"

namespace veltrune {

namespace {

using Card = const CardMasterValue&;

struct Section {
    const char* name;
    const char* button;
    int count;
    bool (*matches)(Card card, int button);
    /// Goes by the buttons that are off, so that a card which matches no button at all stays.
    bool excludes = false;
};

bool IsFavorite(Card card) {
    const auto owned = UserCard::Instance().TryGetValue(card._cardId);
    return owned && owned->_favorite;
}

constexpr int kHighestSoul = 8;

constexpr std::array<Section, FilterPopup::kKinds> kSections = {{
    {"Soul", "SoulButton", kHighestSoul,
     [](Card card, int n) { return card.GetSoul() == 0 || std::min(card.GetSoul(), kHighestSoul) == n; }, true},
    {"Status", "StatusButton", 2, [](Card card, int n) { return IsFavorite(card) == (n == 2); }},
    {"RarityFirst", "RarityButton", 4, [](Card card, int n) { return static_cast<int>(card._rare) == n; }},
    {"RaritySecond", "RarityButton", 3,
     [](Card card, int n) { return n == 3 ? card._collaboCard : card._specialCard == (n == 2); }},
    {"Kind", "KindButton", 3, [](Card card, int n) { return static_cast<int>(card._kind) == n; }},
    {"Category", "CategoryButton", 6, [](Card card, int n) { return static_cast<int>(card._category) == n - 1; }, true},
    {"Pack", "PackButton", 2, [](Card card, int n) { return card.IsInPack(n - 1); }, true},
    {"Class", "ClassButton", 2, [](Card card, int n) { return (card._class == CardClass::kCommon) == (n == 1); }},
}};

/// Button 0 is "all".
std::string ButtonPath(const Section& section, int n) {
    return n == 0 ? fmt::format("Popup/{}/AllButton", section.name)
                  : fmt::format("Popup/{}/{}{}", section.name, section.button, n);
}

bool Keeps(const Section& section, std::bitset<kHighestSoul + 1> chosen, Card card) {
    if (chosen.none()) return true;
    for (int n = 1; n <= section.count; ++n) {
        if (chosen[n] != section.excludes && section.matches(card, n)) return !section.excludes;
    }
    return section.excludes;
}

}  // namespace

Ref<FilterPopup> FilterPopup::Create(FilterSceneType filterSceneType) {
    const auto popup = WidgetManager::CreateTemplate<FilterPopup>("UI/Scenes/EditDeckScene/FilterPopup");
    popup->Setup();
    if (filterSceneType == FilterSceneType::kCardList) {
        popup->GetChildren("Popup/Class").SetActive(false);
        for (const Section& section : kSections) {
            const SceneObject row = popup->GetChildren(fmt::format("Popup/{}", section.name));
            row.SetLocalPositionY(row.GetLocalPosition().y - 70);
        }
    }
    popup->SetActive(false);
    return popup;
}

void FilterPopup::Setup() {
    _dontDestroy = true;
    for (size_t kind = 0; kind < kKinds; ++kind) {
        for (int n = 0; n <= kSections[kind].count; ++n) {
            SetButtonMotionAndCallback(ButtonPath(kSections[kind], n), [this, kind, n] {
                n == 0 ? _filterFlgs[kind].reset() : _filterFlgs[kind].flip(n);
                UpdateButtonSprite();
            });
        }
    }
    SetButtonMotionAndCallback("Popup/ConsentButton", [this] { CallbackConsent(); });
    SetButtonMotionAndCallback("Popup/ResetButton", [this] { FilterInit(); });
    FilterInit();
}

void FilterPopup::SetEditClassFilterSetting(CardClass nowEditClass) {
    ReplaceTextString("Popup/Class/ClassButton2/Label", EnumExtensions::ToSimpleClassNameString(nowEditClass));
}

void FilterPopup::OpenPopup() {
    SetActive(true);
    _filterFlgsStore = _filterFlgs;
    Open();
    SetBackKeyCallback(Bind(&FilterPopup::CallbackConsent));
}

void FilterPopup::FilterInit() {
    _filterFlgs = {};
    UpdateButtonSprite();
}

void FilterPopup::UpdateButtonSprite() {
    for (size_t kind = 0; kind < kKinds; ++kind) {
        for (int n = 0; n <= kSections[kind].count; ++n) {
            const bool isOn = n == 0 ? _filterFlgs[kind].none() : _filterFlgs[kind].test(n);
            ReplaceSprite(ButtonPath(kSections[kind], n), isOn ? "ButtonFilter2" : "ButtonFilter1");
        }
    }
}

void FilterPopup::CardDataListToFilter(CardMaster::RowList& cardDataList) const {
    for (size_t kind = 0; kind < kKinds; ++kind) {
        std::erase_if(cardDataList,
                      [&](const auto& card) { return !Keeps(kSections[kind], _filterFlgs[kind], *card); });
    }
}

void FilterPopup::CallbackConsent() {
    if (!IsOpen()) return;
    Call(_consentButtonCallback);
    Close();
}

void FilterPopup::CallbackOnClickMask() {
    if (!IsOpen() || !IsOpenEnd()) return;
    _filterFlgs = _filterFlgsStore;
    UpdateButtonSprite();
    Close();
}

void FilterPopup::CallbackClose() {
    PopupBase::CallbackClose();
    SetActive(false);
}

VELTRUNE_COMPONENT(FilterPopup);

}  // namespace veltrune
