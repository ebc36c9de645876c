#include "scenes/cards/book/poss_card_list_ui.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/class_master.h"
#include "data/user/user_card.h"
#include "framework/framework.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "fx/cutin/anim2d_manager.h"
#include "scenes/cards/book/all_sell_ui.h"
#include "scenes/cards/book/page_curl.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/deck/filter_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

constexpr int kColumns = 4;
constexpr float kCardScale = 28;
// The paper, in screen pixels.
constexpr Vec2 kPageCorner{130, 250};
constexpr Vec2 kPageSize{1180, 1420};

}  // namespace

Ref<PossCardListUI> PossCardListUI::Create() {
    const auto list = WidgetManager::CreateTemplate<PossCardListUI>("UI/Scenes/CardListScene/PossCardListUI");
    list->Setup();
    return list;
}

void PossCardListUI::Setup() {
    _mainListBase = GetChildren("ListContainer1");
    _captureListBase = GetChildren("ListContainer2");
    BindSwipes(*GetChildren("BG").AddComponent<WidgetTouch>());
    SetButtonMotionAndCallback("RightButton", [this] { TurnPage(1); }, SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("LeftButton", [this] { TurnPage(-1); }, SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("ModeButtons/PossessionButton",
                               [this] { SetMode(DisplayMode::kPossessionCards, true); });
    SetButtonMotionAndCallback("ModeButtons/ListButton", [this] { SetMode(DisplayMode::kAllCards, true); });
    SetButtonMotionAndCallback("ModeButtons/DisassemblyButton",
                               [this] { SetMode(DisplayMode::kDisassemblyCards, true); });

    _allSellUI = GetChildren<AllSellUI>("AllSellUI");
    _allSellUI->SetShown(false);
    _allSellUI->CloseButtonCallback([this] { SetMode(_prevDisplayMode, true); });
    _allSellUI->SetAllSellCallback([this] {
        SetMode(_prevDisplayMode, true);
        Call(_allCardSellCallback);
    });
    BindFilter();
    SetMode(DisplayMode::kPossessionCards, false);
}

void PossCardListUI::BindFilter() {
    const auto refilter = [this] {
        SetCardData();
        ReloadDisplay(Curl::kNone);
    };
    _cardFilterPopup = FilterPopup::Create(FilterPopup::FilterSceneType::kCardList);
    _cardFilterPopup->SetConsentButtonCallback(Bind(refilter));
    SetButtonMotionAndCallback("ModeButtons/FilterButton", [this] {
        if (!IsProcessing()) _cardFilterPopup->OpenPopup();
    });
    const auto release = [this, refilter] {
        if (IsProcessing()) return;
        _cardFilterPopup->FilterInit();
        refilter();
    };
    SetButtonMotionAndCallback("ModeButtons/ReleaseButton", release, SoundEffectDefine::kNegativeTouch);
}

void PossCardListUI::BindSwipes(WidgetTouch& touch) {
    touch.SetSwipeLeftEvent([this] { TurnPage(1); });
    touch.SetSwipeRightEvent([this] { TurnPage(-1); });
}

void PossCardListUI::UpdateModeButtons() {
    const auto mark = [this](const char* button, DisplayMode mode) {
        ReplaceSprite(button, mode == _currentDisplayMode ? "TabOn" : "Tab");
    };
    mark("ModeButtons/PossessionButton", DisplayMode::kPossessionCards);
    mark("ModeButtons/ListButton", DisplayMode::kAllCards);
    SetButtonEnabled("ModeButtons/ReleaseButton", _cardFilterPopup->GetFilterSetFlg());
    SetButtonEnabled("ModeButtons/DisassemblyButton", AllSellUI::HasSurplus());
    SetButtonEnabled("AllSellUI/DisassemblyButton", AllSellUI::HasSurplus());
}

void PossCardListUI::SetMode(DisplayMode displayMode, bool isAnimation) {
    if (IsProcessing() || displayMode == _currentDisplayMode) return;
    _prevDisplayMode = std::exchange(_currentDisplayMode, displayMode);
    _page = 0;
    SetCardData();
    ReloadDisplay(isAnimation ? Curl::kForward : Curl::kNone);
}

void PossCardListUI::SetClass(CardClass cardClass) {
    _classPage = static_cast<int>(std::ranges::find(kClassList, cardClass) - kClassList.begin());
    _page = 0;
    SetCardData();
    if (_currentDisplayMode != DisplayMode::kDisassemblyCards) ReloadDisplay(Curl::kForward);
}

void PossCardListUI::OpenDescription(bool firstTime) const {
    TutorialDescription help = TutorialDescription::kBookCardPoss;
    if (_currentDisplayMode == DisplayMode::kAllCards) help = TutorialDescription::kBookCardList;
    if (_currentDisplayMode == DisplayMode::kDisassemblyCards) help = TutorialDescription::kBookCardAllSell;
    TutorialManager& tutorial = TutorialManager::Instance();
    firstTime ? tutorial.OpenTutorialDescriptionFirstTime(help) : tutorial.OpenTutorialDescription(help);
}

void PossCardListUI::SetCardData() {
    CardMaster::RowList cards = CardMaster::Instance().FindAll([this](const CardMasterValue& card) {
        if (card.GetClass() != kClassList.at(_classPage)) return false;
        if (_currentDisplayMode != DisplayMode::kPossessionCards) return card._possession;
        return UserCard::Instance().ContainsFromPrimaryKey(card._cardId);
    });
    _cardFilterPopup->CardDataListToFilter(cards);
    CardMaster::SortCardsForBookListView(cards);
    if (cards != _cardDataList) _page = 0;
    _cardDataList = std::move(cards);
}

int PossCardListUI::PageMax() const {
    return std::max(1, (static_cast<int>(_cardDataList.size()) + kCardListMax - 1) / kCardListMax);
}

void PossCardListUI::TurnPage(int step) {
    if (IsProcessing() || _currentDisplayMode == DisplayMode::kDisassemblyCards) return;
    _page += step;
    if (_page < 0 || _page >= PageMax()) {
        constexpr int kClasses = kClassList.size();
        _classPage = (_classPage + step + kClasses) % kClasses;
        SetCardData();
        _page = step > 0 ? 0 : PageMax() - 1;
    }
    ReloadDisplay(step > 0 ? Curl::kForward : Curl::kBackward);
}

void PossCardListUI::ReloadDisplay(Curl curl) {
    _rebuild.Stop();
    UpdateModeButtons();
    _rebuild = StartRoutine(Rebuild(curl));
}

Routine PossCardListUI::Rebuild(Curl curl) {
    _captureListBase->DestroyChildren();
    const int first = _page * kCardListMax;
    const bool isList = _currentDisplayMode != DisplayMode::kDisassemblyCards;
    for (int place = 0; isList && place < kCardListMax && first + place < std::ssize(_cardDataList); ++place) {
        AddCard(_cardDataList[first + place], place);
        co_await NextFrame();
    }

    // Forwards the old page lifts off the new one; backwards the new page settles on the old one.
    Ref<Anim2DBase> page;
    if (curl != Curl::kNone) {
        const bool isReverse = curl == Curl::kBackward;
        page = PlayPageCurl(
            "Page/Prefab/Page", 0,
            CaptureUiPage(isReverse ? _captureListBase.GetLocalPosition().y : 0, kPageCorner, kPageSize), isReverse);
    }
    if (curl != Curl::kBackward) CardMovement();
    co_await Until([page] { return !page || !page->IsPlay(); });
    if (curl == Curl::kBackward) CardMovement();
    OpenDescription(true);
}

void PossCardListUI::AddCard(const CardMasterValue::Ptr& row, int place) {
    const Vec3 position(-345 + 230 * (place % kColumns), 430 - 285 * (place / kColumns), -10);
    const auto card = CreateUiCard(row, _captureListBase, position, kCardScale, SortingLayerKind::kMainUILayer);
    const auto touch = MakeCardTouchable(*card, _captureListBase.GetComponent<Widget>()->Depth() + 1);
    touch->SetOnClickEvent(Action(Bind(&PossCardListUI::OpenDetail, row->_cardId)));
    BindSwipes(*touch);

    const auto addMark = [&](const char* path) {
        WidgetManager::CreateTemplate(path, _captureListBase).SetLocalPosition(position + Vec3(55, 115, -20));
    };
    const auto owned = UserCard::Instance().TryGetValue(row->_cardId);
    if (!owned || owned->_num == 0) {
        card->SetGrayScale(true);
        if (row->GetCannotCreateReason() == 0) addMark("UI/CreateSprite");
        return;
    }
    if (owned->_lastInsertDate >= DateTime::Now().AddSeconds(-DateTime::kSecondsPerDay)) addMark("UI/NewSprite");
    const auto number = CommonNumber::Create(owned->_num);
    number->SetParent(_captureListBase);
    number->SetDepth(16);
    number->SetLocalPosition(position + Vec3(60, -55, -10));
    number->SetLocalScale(0.7f);
}

void PossCardListUI::CardMovement() {
    const Vec3 shown = _mainListBase.GetLocalPosition();
    _mainListBase.SetLocalPosition(_captureListBase.GetLocalPosition());
    _captureListBase.SetLocalPosition(shown);
    std::swap(_mainListBase, _captureListBase);
    _captureListBase->DestroyChildren();

    const bool isList = _currentDisplayMode != DisplayMode::kDisassemblyCards;
    _allSellUI->SetShown(!isList);
    for (const char* part : {"Tag", "LeftButton", "RightButton"}) GetChildren(part).SetActive(isList);
    GetChildren("BG/NotPossLabel").SetActive(isList && _cardDataList.empty());
    const std::string className = ClassUtils::GetClassName(kClassList.at(_classPage), ClassUtils::NameKind::kSimple);
    ReplaceTextString("Tag/Label", fmt::format("{}　{}/{}", className, _page + 1, PageMax()));
}

void PossCardListUI::OpenDetail(uint32_t cardId) {
    if (IsProcessing()) return;
    const Action onTraded = Bind([this] {
        SetCardData();
        ReloadDisplay(Curl::kNone);
        Call(_cardTradeCallback);
    });
    const auto detail = CardDetailPopup::Create(cardId, false, true, true, true, true);
    detail->SetCardCreateCallback(onTraded);
    detail->SetCardSellCallback(onTraded);
    detail->SetFavoriteCallback(Bind(&PossCardListUI::UpdateModeButtons));
}

VELTRUNE_COMPONENT(PossCardListUI);

}  // namespace veltrune
