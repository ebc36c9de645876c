/*
 * Narrows a list of card rows by the buttons chosen in a popup. Each kind of button has a row of
 * flags whose entry 0 means "all"; a press changes the flags through SetFilterFlg and then redraws
 * the sprites with SetFilterButton. FilterExecute goes through the kinds in a fixed order and
 * takes out the rows that Excluded collects for each, so a card has to pass every kind. The
 * consent filters and then calls the owner, while a tap on the mask brings back the flags stored
 * by OpenPopup.
 */
#include "scenes/deck/filter_popup.h"

#include "data/user/user_card.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"

namespace veltrune {

namespace {

using Kind = FilterPopup::FilterKind;
using Card = const CardMasterValue&;
using RowList = CardMaster::RowList;

// The last soul button covers this value and everything above it.
constexpr int kHighestSoul = 8;
constexpr int kCardListShift = 70;

/// The kinds in the order that filtering runs: category comes before kind.
constexpr std::array kExecuteOrder = {Kind::kSoul,     Kind::kStatus,   Kind::kRare1, Kind::kRare2,
                                      Kind::kCategory, Kind::kCardKind, Kind::kPack,  Kind::kClass};

// Relies on the kinds having consecutive values in the enum.
Kind NextKind(Kind kind) { return static_cast<Kind>(static_cast<int>(kind) + 1); }

// Visits the values strictly between kNone and kMax, so a new kind is picked up only if it is
// declared between them.
template <class Visit>
void ForEachKind(Visit visit) {
    for (Kind kind = NextKind(Kind::kNone); kind != Kind::kMax; kind = NextKind(kind)) visit(kind);
}

/// Removes each collected row once, the first equal row each time.
void RemoveRows(RowList& list, const RowList& removed) {
    // The same row may be collected several times. With soul buttons 1 and 2 off, a card of soul 0
    // is collected for both; the first pass erases it and the second finds nothing, which is
    // harmless.
    for (const auto& row : removed) {
        if (const auto found = std::ranges::find(list, row); found != list.end()) list.erase(found);
    }
}

/// The rows that the kind's buttons exclude, given its flags (entry 0 "all").
RowList Excluded(Kind kind, const std::vector<bool>& on, const RowList& list) {
    RowList removed;
    // With "all" on, the kind excludes nothing. The flags must already have been filled by
    // FilterInit, since at() throws on an empty vector.
    if (list.empty() || on.at(FilterPopup::kAllFlgKey)) return removed;
    // Only collects, so the list is not changed while it is walked, and the results of several
    // buttons add up.
    const auto collect = [&](auto excludes) {
        for (const auto& row : list) {
            if (excludes(*row)) removed.push_back(row);
        }
    };
    // Leaves out entry 0, which is off whenever another button is on.
    const auto everyOn = [&] { return std::all_of(on.begin() + 1, on.end(), [](bool flag) { return flag; }); };
    switch (kind) {
        case Kind::kSoul:
            // One soul button off is enough to drop every card without a soul.
            for (int n = 1; n <= kHighestSoul; ++n) {
                if (!on[n]) collect([n](Card card) { return card.GetSoul() == n || card.GetSoul() == 0; });
            }
            // With button 8 off, a card of soul 10 goes here. With it on, the card stays, because
            // no n in the loop above equals 10.
            if (!on[kHighestSoul]) collect([](Card card) { return card.GetSoul() > kHighestSoul; });
            break;
        case Kind::kStatus:
            // Both buttons on must leave early: the two rules below would together drop every
            // card.
            if (everyOn()) break;
            // Button 1 drops the favourites and button 2 drops the rest. A card without a row in
            // UserCard counts as not favourite, so it goes only when button 2 is on.
            collect([&](Card card) {
                const auto owned = UserCard::Instance().TryGetValue(card._cardId);
                if (!owned) return static_cast<bool>(on[2]);
                return (on[1] && owned->_favorite) || (on[2] && !owned->_favorite);
            });
            break;
        case Kind::kRare1:
            for (int n = 1; n < FilterPopup::kFilterRarityFirstMax; ++n) {
                if (!on[n]) collect([n](Card card) { return static_cast<int>(card._rare) == n; });
            }
            break;
        case Kind::kRare2:
            if (everyOn()) break;
            // Worked the other way round from the loops: a card stays if at least one button that
            // is on matches it. With only button 3 on, just the cards with _collaboCard set
            // remain; with only button 1 on, such a card also stays if it is not special.
            collect([&](Card card) {
                return !((on[1] && !card._specialCard) || (on[2] && card._specialCard) || (on[3] && card._collaboCard));
            });
            break;
        case Kind::kCardKind:
            for (int n = 1; n < FilterPopup::kFilterKindMax; ++n) {
                if (!on[n]) collect([n](Card card) { return static_cast<int>(card._kind) == n; });
            }
            break;
        case Kind::kCategory:
            for (int n = 1; n < FilterPopup::kFilterCategoryMax; ++n) {
                // Categories count from 0 and buttons from 1, so button 1 stands for category 0.
                if (!on[n]) collect([n](Card card) { return static_cast<int>(card._category) == n - 1; });
            }
            break;
        case Kind::kPack:
            for (int n = 1; n < FilterPopup::kFilterPackMax; ++n) {
                // Pack numbers also start at 0. One matching button that is off is enough to drop
                // a card, and a card that matches neither pack passes whatever is chosen.
                if (!on[n]) collect([n](Card card) { return card.IsInPack(n - 1); });
            }
            break;
        case Kind::kClass:
            // As with the status, both rules at once would empty the list.
            if (everyOn()) break;
            // Button 1 keeps the common cards and button 2 those of the other classes.
            collect([&](Card card) {
                const bool isCommon = card.GetClass() == CardClass::kCommon;
                return (on[1] && !isCommon) || (on[2] && isCommon);
            });
            break;
        default: break;
    }
    return removed;
}

}  // namespace

// The scene type is set before Init, which reads it for the layout. A call that finds the popup
// still there goes through Init too, so it resets the player's choices.
Ref<FilterPopup> FilterPopup::Create(const RowList& cardDataList, FilterSceneType filterSceneType) {
    _filterSceneType = filterSceneType;
    if (!_popup) {
        _popup = WidgetManager::CreateTemplate<FilterPopup>("UI/Scenes/EditDeckScene/FilterPopup");
        _popup->SetActive(false);
    }
    _popup->Init(cardDataList);
    return _popup;
}

void FilterPopup::Init(const RowList& cardDataList) {
    _dontDestroy = true;
    _cardDataList = cardDataList;
    FilterInit();
    ForEachKind([this](Kind kind) {
        SetButtonMotionAndCallback(GetFilterAllButtonPath(kind), [this, kind] {
            // Choosing "all" switches off the others, so the whole section is redrawn. A press on
            // a single button can change only itself and "all", hence the two redraws there.
            SetFilterFlg(kind, kAllFlgKey);
            SetFilterButton(kind, -1);
        });
        for (int n = 1; n < GetFilterMax(kind); ++n) {
            SetButtonMotionAndCallback(fmt::format("{}{}", GetFilterButtonPath(kind), n), [this, kind, n] {
                SetFilterFlg(kind, n);
                SetFilterButton(kind, n);
                SetFilterButton(kind, kAllFlgKey);
            });
        }
    });
    SetButtonMotionAndCallback("Popup/ConsentButton", [this] { CallbackConsent(); });
    // Resets the flags and sprites but neither the list nor the stored flags, so a tap on the mask
    // can still undo a reset.
    SetButtonMotionAndCallback("Popup/ResetButton", [this] { FilterInit(); });
    // Once: a second set-up in the same scene must not move the sections again.
    if (_filterSceneType != FilterSceneType::kCardList || std::exchange(_cardListLayout, true)) return;
    // In the card list the class section is hidden, and the sections then move down by
    // kCardListShift: one at y 100 ends at y 30.
    GetChildren(GetFilterBasePath(Kind::kClass)).SetActive(false);
    ForEachKind([this](Kind kind) {
        const SceneObject section = GetChildren(GetFilterBasePath(kind));
        section.SetLocalPositionY(section.GetLocalPosition().y - kCardListShift);
    });
}

// The count includes "all", so loops over the other buttons run from 1 to below it. The default of
// 0 would leave FilterInit without an entry for "all", which is why only real kinds may be passed
// there.
int FilterPopup::GetFilterMax(Kind kind) {
    switch (kind) {
        case Kind::kSoul: return kFilterSoulMax;
        case Kind::kStatus: return kFilterStatusMax;
        case Kind::kRare1: return kFilterRarityFirstMax;
        case Kind::kRare2: return kFilterRaritySecondMax;
        case Kind::kCardKind: return kFilterKindMax;
        case Kind::kCategory: return kFilterCategoryMax;
        case Kind::kPack: return kFilterPackMax;
        case Kind::kClass: return kFilterEditClassMax;
        default: return 0;
    }
}

std::string FilterPopup::GetFilterBasePath(Kind kind) {
    switch (kind) {
        case Kind::kSoul: return "Popup/Soul";
        case Kind::kStatus: return "Popup/Status";
        case Kind::kRare1: return "Popup/RarityFirst";
        case Kind::kRare2: return "Popup/RaritySecond";
        case Kind::kCardKind: return "Popup/Kind";
        case Kind::kCategory: return "Popup/Category";
        case Kind::kPack: return "Popup/Pack";
        case Kind::kClass: return "Popup/Class";
        default: return "";
    }
}

std::string FilterPopup::GetFilterAllButtonPath(Kind kind) { return GetFilterBasePath(kind) + "/AllButton"; }

// Gives only the front part of the path; callers append the button's number, from 1 up, as in
// "Popup/Soul/SoulButton3".
std::string FilterPopup::GetFilterButtonPath(Kind kind) {
    switch (kind) {
        case Kind::kSoul: return "Popup/Soul/SoulButton";
        case Kind::kStatus: return "Popup/Status/StatusButton";
        case Kind::kRare1: return "Popup/RarityFirst/RarityButton";
        case Kind::kRare2: return "Popup/RaritySecond/RarityButton";
        case Kind::kCardKind: return "Popup/Kind/KindButton";
        case Kind::kCategory: return "Popup/Category/CategoryButton";
        case Kind::kPack: return "Popup/Pack/PackButton";
        case Kind::kClass: return "Popup/Class/ClassButton";
        default: return "";
    }
}

// Button 2 is the one that keeps cards other than common ones, so it carries the name of the
// edited class.
void FilterPopup::SetEditClassFilterSetting(CardClass nowEditClass) {
    ReplaceTextString("Popup/Class/ClassButton2/Label", EnumExtensions::ToSimpleClassNameString(nowEditClass));
}

void FilterPopup::OpenPopup() {
    SetActive(true);
    // Copied before the player can press anything, so that the mask can return to this state. The
    // consent leaves the copy alone, and the next opening overwrites it.
    StoreFilterFlgs();
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
    // In place of the popup's own handler, the key applies the choices.
    SetBackKeyCallback(Bind(&FilterPopup::CallbackConsent));
}

// Gives each kind a fresh row of flags; soul, for example, gets nine, with the first on and eight
// off.
void FilterPopup::FilterInit() {
    ForEachKind([this](Kind kind) {
        std::vector<bool> flags(GetFilterMax(kind), false);
        flags[kAllFlgKey] = true;
        _filterFlgs[kind] = std::move(flags);
    });
    UpdateButtonSprite();
}

// True as soon as one kind is narrowed, that is, when its "all" is off.
bool FilterPopup::GetFilterSetFlg() const {
    return std::ranges::any_of(_filterFlgs, [](const auto& entry) { return !entry.second.at(kAllFlgKey); });
}

void FilterPopup::SetFilterFlg(Kind kind, int key) {
    std::vector<bool>& flags = _filterFlgs[kind];
    // The lookup adds an empty row for a kind that has none yet; there is nothing to switch in it.
    if (flags.empty()) return;
    if (key == kAllFlgKey) {
        std::fill(flags.begin(), flags.end(), false);
        flags[kAllFlgKey] = true;
        return;
    }
    if (key < 0 || key >= std::ssize(flags)) return;
    flags[key] = !flags[key];
    // "All" follows from the other flags. Pressing soul 3 turns it on and "all" off; pressing it
    // again leaves none on, so "all" returns. Switching on each button singly does not bring "all"
    // back.
    flags[kAllFlgKey] = std::none_of(flags.begin() + 1, flags.end(), [](bool flag) { return flag; });
}

// A negative key redraws the whole section, 0 only "all", and a positive key that one button.
// Buttons that the template lacks are skipped.
void FilterPopup::SetFilterButton(Kind kind, int key) {
    const auto& flags = _filterFlgs[kind];
    const auto show = [this](const std::string& path, bool isOn) {
        if (GetChildren(path)) ReplaceSprite(path, isOn ? "ButtonFilter2" : "ButtonFilter1");
    };
    if (key < 0) {
        if (!GetChildren(GetFilterAllButtonPath(kind))) return;
        show(GetFilterAllButtonPath(kind), flags.at(kAllFlgKey));
        for (int n = 1; n < std::ssize(flags); ++n) show(fmt::format("{}{}", GetFilterButtonPath(kind), n), flags[n]);
    } else if (key == kAllFlgKey) {
        show(GetFilterAllButtonPath(kind), flags.at(kAllFlgKey));
    } else if (key < std::ssize(flags)) {
        show(fmt::format("{}{}", GetFilterButtonPath(kind), key), flags[key]);
    }
}

void FilterPopup::UpdateButtonSprite() {
    ForEachKind([this](Kind kind) { SetFilterButton(kind, -1); });
}

// The exchange leaves the store empty, so a second restore without a new opening keeps the current
// flags and only redraws.
void FilterPopup::RestoreFilterFlgs() {
    if (!_filterFlgsStore.empty()) _filterFlgs = std::exchange(_filterFlgsStore, {});
    UpdateButtonSprite();
}

// The list handed in replaces the kept one, and the filtered result stays available through
// GetCardDataList.
RowList FilterPopup::GetCardDataListToFilter(RowList cardDataList) {
    _cardDataList = std::move(cardDataList);
    FilterExecute();
    return _cardDataList;
}

void FilterPopup::CardDataListToFilter(RowList& cardDataList) { cardDataList = GetCardDataListToFilter(cardDataList); }

// Each kind works on what the previous ones left. Removed rows do not return when the choices are
// widened, so the full list has to be handed in again for that.
void FilterPopup::FilterExecute() {
    for (const Kind kind : kExecuteOrder) RemoveRows(_cardDataList, Excluded(kind, _filterFlgs[kind], _cardDataList));
}

// Filters before the callback, so that the owner can already read the narrowed list from it.
void FilterPopup::CallbackConsent() {
    if (!IsOpen()) return;
    FilterExecute();
    Call(_consentButtonCallback);
    Close();
}

// Cancels: the flags go back to those of the opening, and neither the filter nor the owner's
// callback runs.
void FilterPopup::CallbackOnClickMask() {
    if (!IsOpen() || !IsOpenEnd()) return;
    RestoreFilterFlgs();
    Close();
}

// The object is only hidden, which keeps the choices for the next OpenPopup.
void FilterPopup::CallbackClose() {
    PopupBase::CallbackClose();
    SetActive(false);
}

VELTRUNE_COMPONENT(FilterPopup);

}  // namespace veltrune
