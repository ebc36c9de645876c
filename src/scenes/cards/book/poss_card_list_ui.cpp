/*
 * Shows the owned cards or all cards as pages of a book, one class after another, with the sale
 * screen as a third mode. A change of class, mode or filter while a list is shown goes through
 * ReloadDisplay, which rebuilds the card rows and page counts; arrows and swipes reuse them and
 * pick another page. Cards are built one a frame, either straight into the shown list or into a
 * spare list out of sight. A page turn builds in the spare, plays a curl with a picture of a page
 * on it and then trades the two lists. _pageAnimationFlg and _processingCreateCard mark the work
 * under way.
 */
#include "scenes/cards/book/poss_card_list_ui.h"

#include <cmath>
#include <cstddef>

#include "battle/model/player/field_card_controller.h"
#include "data/master/class_master.h"
#include "data/user/user_card.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/scene/collider.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/ui_tweens.h"
#include "framework/framework.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/now_loading.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "fx/cutin/anim2d_base.h"
#include "scenes/cards/book/all_sell_ui.h"
#include "scenes/cards/book/book_card_pool_manager.h"
#include "scenes/cards/book/page_curl.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/deck/filter_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

constexpr int kColumns = 4;
constexpr float kCardScale = 30;
constexpr uint32_t kBookSleeveId = 1001;
constexpr int kMarkDepth = 16;
constexpr Vec2 kBadgeOffset{60, -58};
// Time from the start of a forward curl until the lists trade places beneath it.
constexpr float kSwapDelay = 0.1f;
/// Over the swap's delay, the pictures of the page under the curl are got ready this many a frame, so that the frame
/// that shows it need not decode a whole page's at once.
constexpr std::size_t kPicturesReadiedEachFrame = 9;
// Camera height at which the spare list is in view, so the hidden container has to lie this far
// from the shown one.
constexpr float kSpareOffset = -1920;
constexpr Vec3 kLoadingPosition{0, -500, 0};
// The paper, in UI units from the bottom left of the screen.
constexpr Vec2 kPageCorner{130, 250};
// From the corner this reaches 130 + 1180 = 1310 across and 250 + 1420 = 1670 up.
constexpr Vec2 kPageSize{1180, 1420};
constexpr Vec2 kForwardCurlPosition{-8, 8};
constexpr Vec2 kReverseCurlPosition{-34, 10};
constexpr Color kModeDisabled = Color::Bytes(180, 175, 175);
constexpr Color kReleaseOn = Color::Hex(0xffffff);
constexpr Color kReleaseOff = Color::Hex(0x666666);

// The sprite numbers do not follow the order of the classes, so they cannot be worked out from the
// enum. Any class not named here gets the last tag.
const char* TagSprite(CardClass cardClass) {
    switch (cardClass) {
        case CardClass::kSev: return "Tag2";
        case CardClass::kRud: return "Tag1";
        case CardClass::kLume: return "Tag3";
        case CardClass::kGesh: return "Tag4";
        case CardClass::kBrum: return "Tag5";
        default: return "Tag6";
    }
}

// Switches the press motion and the collider together, so that a disabled button neither moves nor
// takes a click.
void SetButtonTouchable(const SceneObject& button, bool flg) {
    if (const auto motion = button.GetComponent<ButtonMotion>()) motion->SetTouchEnable(flg);
    if (const auto collider = button.GetComponent<BoxCollider>()) collider->SetEnabled(flg);
}

}  // namespace

Ref<PossCardListUI> PossCardListUI::Create() {
    return WidgetManager::CreateTemplate<PossCardListUI>("UI/Scenes/CardListScene/PossCardListUI");
}

// The order matters: SetMode at the end builds the first page at once, and for that it needs both
// containers, the filter popup, the sale screen and _classPageMax.
bool PossCardListUI::Init() {
    _mainListBase = GetChildren("ListContainer1");
    _captureListBase = GetChildren("ListContainer2");
    _cardPoolManager = GetChildren<BookCardPoolManager>("CardPool");
    _cardPoolManager->Init();

    _cardFilterPopup = FilterPopup::Create(FilterPopup::FilterSceneType::kCardList);
    // The filter is applied while the rows are rebuilt, so a new choice needs a full reload. The
    // release button can be touched only while a filter is set.
    _cardFilterPopup->SetConsentButtonCallback([this] {
        ReloadDisplay(false, true);
        SetReleaseButton(_cardFilterPopup->GetFilterSetFlg());
    });
    SetButtonMotionAndCallback("ModeButtons/FilterButton", [this] {
        if (!IsProcessing()) _cardFilterPopup->OpenPopup();
    });
    SetButtonMotionAndCallback(
        "ModeButtons/ReleaseButton",
        [this] {
            if (IsProcessing()) return;
            // Reset before the reload, which passes every row through the filter. The sound is
            // played by hand so that a click ignored while busy stays silent.
            _cardFilterPopup->FilterInit();
            ReloadDisplay(false, true);
            SetReleaseButton(false);
            SoundManager::SoundEffectPlay(SoundEffectDefine::kNegativeTouch);
        },
        SoundEffectDefine::kNone);

    // Both containers get the swipes because they trade places at a page turn, and either may be
    // the one shown.
    for (const SceneObject& container : {_mainListBase, _captureListBase}) {
        BindSwipes(*container.AddComponent<WidgetTouch>());
    }
    // The paper between the cards turns pages too.
    BindSwipes(*GetChildren("BG").AddComponent<WidgetTouch>());

    _classPageMax = static_cast<int32_t>(_classList.size());
    _allSellUI = GetChildren<AllSellUI>("AllSellUI");
    _allSellUI->SetEnabled(false);
    // After a sale the book returns to the list it was opened from. The button check has to follow
    // SetMode, which enables the button of the mode it leaves; the check turns it off again when
    // nothing is left to sell.
    _allSellUI->SetAllSellCallback([this] {
        SetMode(_prevDisplayMode, true);
        SetActiveDisassemblyButton(CardSellCheck());
        Call(_allCardSellCallback);
    });
    _allSellUI->CloseButtonCallback([this] { SetMode(_prevDisplayMode, true); });

    SetButtonMotionAndCallback("ModeButtons/PossessionButton",
                               [this] { SetMode(DisplayMode::kPossessionCards, true); });
    SetButtonMotionAndCallback("ModeButtons/ListButton", [this] { SetMode(DisplayMode::kAllCards, true); });
    SetButtonMotionAndCallback("ModeButtons/DisassemblyButton",
                               [this] { SetMode(DisplayMode::kDisassemblyCards, true); });

    SetActiveDisassemblyButton(CardSellCheck());
    SetMode(DisplayMode::kPossessionCards, false);
    SetClassTag();
    SetButtonMotionAndCallback("RightButton", Bind(&PossCardListUI::RightButtonCallback), SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("LeftButton", Bind(&PossCardListUI::LeftButtonCallback), SoundEffectDefine::kNone);

    // On a wide screen the page buttons stand further out.
    const auto left = GetChildren<TweenPosition>("LeftButton");
    const auto right = GetChildren<TweenPosition>("RightButton");
    // With a width of 1280 and the left arrow resting at -540, 640 - 540 = 100 leaves room, and it
    // moves to -600. Both ends of each tween shift by the same 60, so the motion keeps its length.
    // The left side is measured for both.
    if (left && right && UIRootManager::CalculateWidth() / 2 - std::abs(left->To().x) >= 90) {
        left->SetFrom(left->From() - Vec3(60, 0, 0));
        left->SetTo(left->To() - Vec3(60, 0, 0));
        right->SetFrom(right->From() + Vec3(60, 0, 0));
        right->SetTo(right->To() + Vec3(60, 0, 0));
    }
    SetReleaseButton(false);
    return true;
}

// A swipe to the left turns forward like the right arrow, as if the paper were pulled over.
void PossCardListUI::BindSwipes(WidgetTouch& touch) {
    touch.SetSwipeLeftEvent(Bind(&PossCardListUI::RightButtonCallback));
    touch.SetSwipeRightEvent(Bind(&PossCardListUI::LeftButtonCallback));
}

// A mode without a button gives an empty object, which SetModeButtonEnabled passes over.
SceneObject PossCardListUI::ModeButton(DisplayMode mode) const {
    switch (mode) {
        case DisplayMode::kAllCards: return GetChildren("ModeButtons/ListButton");
        case DisplayMode::kPossessionCards: return GetChildren("ModeButtons/PossessionButton");
        case DisplayMode::kDisassemblyCards: return GetChildren("ModeButtons/DisassemblyButton");
        default: return {};
    }
}

void PossCardListUI::SetModeButtonEnabled(const SceneObject& go, bool flg) {
    if (!go) return;
    SetButtonTouchable(go, flg);
    if (const auto sprite = go.GetComponent<SpriteWidget>()) sprite->SetColor(flg ? Color::White() : kModeDisabled);
}

bool PossCardListUI::CardSellCheck() { return AllSellUI::HasSurplus(); }

// Covers both ways to a sale: the button on the sale screen and the one that leads to that screen.
void PossCardListUI::SetActiveDisassemblyButton(bool flg) const {
    SetButtonEnabled("AllSellUI/DisassemblyButton", flg);
    SetModeButtonEnabled(GetChildren("ModeButtons/DisassemblyButton"), flg);
}

void PossCardListUI::SetReleaseButton(bool flg) const {
    const SceneObject button = GetChildren("ModeButtons/ReleaseButton");
    if (!button) return;
    SetButtonTouchable(button, flg);
    ReplaceSpriteColor(button, flg ? kReleaseOn : kReleaseOff);
}

// Acts on whichever container is the main one at the time, so its place before or after a trade of
// the lists matters.
void PossCardListUI::SetActiveAllSellUI(bool active) {
    _mainListBase.SetActive(!active);
    _allSellUI->SetEnabled(active);
}

// Ignored while the list is busy or the mode is already in use. The button of the mode left is
// enabled and that of the new one disabled, so the mode in use cannot be chosen again.
void PossCardListUI::SetMode(DisplayMode displayMode, bool isAnimation) {
    if (IsProcessing() || displayMode == _currentDisplayMode) return;
    SetModeButtonEnabled(ModeButton(_currentDisplayMode), true);
    SetModeButtonEnabled(ModeButton(displayMode), false);
    // The two list tabs also light the one in use.
    for (const DisplayMode mode : {DisplayMode::kPossessionCards, DisplayMode::kAllCards}) {
        ReplaceSprite(ModeButton(mode), mode == displayMode ? "TabOn" : "Tab");
    }
    // Going from the owned cards to the sale leaves the owned cards in _prevDisplayMode, which is
    // where the sale screen's close button leads back.
    _prevDisplayMode = std::exchange(_currentDisplayMode, displayMode);
    _page = 0;
    ReloadDisplay(isAnimation, true);
}

void PossCardListUI::SetClass(CardClass cardClass) {
    _class = cardClass;
    _page = 0;
    // _classPage must stay the index of _class in _classList, as the arrows step to the next class
    // from it.
    _classPage = static_cast<int32_t>(std::ranges::find(_classList, cardClass) - _classList.begin());
    SetClassTag();
    // On the sale screen just the choice is kept; the list picks it up when the mode changes back.
    if (_currentDisplayMode == DisplayMode::kAllCards || _currentDisplayMode == DisplayMode::kPossessionCards) {
        ReloadDisplay(true, true);
    }
}

void PossCardListUI::OpenDescription(bool firstTime) const {
    TutorialDescription help = TutorialDescription::kBookCardPoss;
    switch (_currentDisplayMode) {
        case DisplayMode::kNone: return;
        case DisplayMode::kAllCards: help = TutorialDescription::kBookCardList; break;
        case DisplayMode::kPossessionCards: break;
        case DisplayMode::kDisassemblyCards: help = TutorialDescription::kBookCardAllSell; break;
    }
    TutorialManager& tutorial = TutorialManager::Instance();
    firstTime ? tutorial.OpenTutorialDescriptionFirstTime(help) : tutorial.OpenTutorialDescription(help);
}

// Rebuilds the rows of every class, not just the current one, so that the arrows can cross into
// the next class without loading. Owned cards come from the user's data, skipping those without a
// master row; the other list takes the master rows marked _possession.
void PossCardListUI::SetCardData() {
    // A copy, because the loop below replaces the stored list that it is compared with.
    const CardMaster::RowList shown = _cardDataList[_class];
    for (const CardClass cardClass : _classList) {
        CardMaster::RowList cards;
        if (_currentDisplayMode == DisplayMode::kPossessionCards) {
            for (const auto& owned : UserCard::Instance().GetValueToList()) {
                const auto card = CardMaster::Instance().TryGetValue(owned->_cardId);
                if (card && card->GetClass() == cardClass) cards.push_back(card);
            }
        } else {
            cards = CardMaster::Instance().FindAll(
                [cardClass](const CardMasterValue& card) { return card.GetClass() == cardClass && card._possession; });
        }
        _cardFilterPopup->CardDataListToFilter(cards);
        CardMaster::SortCardsForBookListView(cards);
        _cardDataList[cardClass] = std::move(cards);
    }
    // Compared with what the page showed, so that a page the new list lacks is never kept.
    const CardMaster::RowList& now = _cardDataList[_class];
    // An unchanged list keeps its page, so creating a card on page 3 of a list that stays the same
    // leaves the reader on page 3.
    if (shown.empty() || now.empty() || shown != now) _page = 0;
}

// Splits each class into pages. If a page held 8 cards, 19 cards would give 8, 8, 3 and 16 would
// give 8, 8 with no empty page after them.
void PossCardListUI::SetClassPageCardNum() {
    for (const CardClass cardClass : _classList) {
        std::vector<int32_t>& pages = _classPageCardNumList[cardClass];
        pages.clear();
        const auto count = static_cast<int32_t>(_cardDataList[cardClass].size());
        for (int32_t full = 0; full < count / kCardListMax; ++full) pages.push_back(kCardListMax);
        // An empty class still gets one page, with 0 cards, so the arrows can stop there and the
        // label for an empty page can show.
        if (count % kCardListMax != 0 || count == 0) pages.push_back(count % kCardListMax);
    }
    SetPageMax();
}

// Must run after every change of _class, as _pageMax belongs to one class. The inner max keeps the
// upper bound from falling below 0 when no pages are counted.
void PossCardListUI::SetPageMax() {
    _pageMax = static_cast<int32_t>(_classPageCardNumList[_class].size());
    _page = std::clamp(_page, 0, std::max(0, _pageMax - 1));
}

// Gives 0 for a class not yet counted or a page past its end, which callers treat as an empty
// page.
int PossCardListUI::PageCardNum() const {
    const auto pages = _classPageCardNumList.find(_class);
    if (pages == _classPageCardNumList.end() || _page >= std::ssize(pages->second)) return 0;
    return pages->second[_page];
}

void PossCardListUI::SetActiveDirectionButton(bool flg) const {
    // A single page of a single class leaves nowhere to turn to, so the arrows stay hidden even
    // when asked for.
    const bool shown = flg && (_pageMax > 1 || _classPageMax > 1);
    for (const char* arrow : {"LeftButton", "RightButton"}) GetChildren(arrow).SetActive(shown);
}

void PossCardListUI::SetActiveNotPossLabel(bool flg) const { GetChildren("BG/NotPossLabel").SetActive(flg); }

// _page counts from 0 and is shown from 1: page 0 of 3 reads 1/3. It reads _pageMax, so the pages
// must be counted first.
void PossCardListUI::SetClassTag() const {
    ReplaceSprite("Tag", TagSprite(_class));
    ReplaceTextString(
        "Tag/Label",
        fmt::format("{}　{}/{}", ClassUtils::GetClassName(_class, ClassUtils::NameKind::kSimple), _page + 1, _pageMax));
}

void PossCardListUI::SetClassTagEnable(bool enable) const { GetChildren("Tag").SetActive(enable); }

// Brings the screen in line with the current mode, class and filter. With pageAnim the work goes
// to ReloadRoutine, which sets it around a curl; without it the cards are built straight into the
// shown list. The arrows go first and come back for a list, but stay hidden on the sale screen.
void PossCardListUI::ReloadDisplay(bool pageAnim, bool viewLoading) {
    SetActiveDirectionButton(false);
    const bool isList = _currentDisplayMode != DisplayMode::kDisassemblyCards;
    if (pageAnim) {
        _pageTurn = StartRoutine(ReloadRoutine());
        return;
    }
    if (!isList) {
        SetActiveAllSellUI(true);
        SetClassTagEnable(false);
        OpenDescription(true);
        return;
    }
    SetActiveAllSellUI(false);
    // These steps depend on each other: the rows are gathered, then counted into pages, and the
    // label, arrows and tag read those counts.
    SetCardData();
    SetClassPageCardNum();
    SetActiveNotPossLabel(PageCardNum() == 0);
    SetActiveDirectionButton(true);
    SetClassTag();
    SetClassTagEnable(true);
    CreateCard(false, [this] { OpenDescription(true); }, viewLoading);
}

Routine PossCardListUI::ReloadRoutine() {
    _pageAnimationFlg = true;
    // The old page is pictured before anything on it changes, as this is what the curl lifts away.
    const Sprite picture = RenderToOffscreenUsedUiRootCamera(0);
    const bool isList = _currentDisplayMode != DisplayMode::kDisassemblyCards;
    if (isList) {
        SetCardData();
        SetClassPageCardNum();
        CreateCard(true, nullptr, true);
        // The curl waits until the new page is complete in the spare, since it starts to uncover
        // it soon after.
        co_await Until([this] { return !_processingCreateCard; });
    }
    const auto curl = CreateAndPlayTurnPagesAnimation(kForwardCurlPosition, picture, false);
    co_await SwapDelayRoutine();
    if (isList) {
        SetActiveNotPossLabel(PageCardNum() == 0);
        // Has to come before CardMovement. Back from the sale screen the old main list is
        // inactive; it is switched on here while it is still the main one, and then becomes the
        // spare. After the trade this would reach the new list instead and leave the spare
        // inactive for the next page.
        SetActiveAllSellUI(false);
        SetActiveDirectionButton(true);
        SetClassTag();
        SetClassTagEnable(true);
        CardMovement();
    } else {
        SetActiveAllSellUI(true);
        SetClassTagEnable(false);
    }
    // A curl that could not be created counts as finished, so the routine does not hang.
    co_await Until([curl] { return !curl || !curl->IsPlay(); });
    _pageAnimationFlg = false;
    OpenDescription(true);
}

// Uses the wait before the trade to get the pictures of the new page ready. The preparing is
// stopped at the end because the trade puts the new page elsewhere and leaves an emptied list at
// the spare height.
Routine PossCardListUI::SwapDelayRoutine() {
    const RoutineHandle preparing = StartRoutine(PreparePageRoutine());
    co_await Seconds(kSwapDelay);
    preparing.Stop();
}

Routine PossCardListUI::PreparePageRoutine() {
    // At 60 frames a second this is 0.1 * 60 = 6 passes, so up to 6 * 9 = 54 pictures.
    const auto frames = std::lround(kSwapDelay * Time::kFrameRate);
    for (long frame = 0; frame < frames; ++frame) {
        // Not in the frame that draws the old page into the curl.
        co_await NextFrame();
        PrepareUiPage(kSpareOffset, kPageCorner, kPageSize, kPicturesReadiedEachFrame);
    }
}

// Steps one page forward. Past the last page it opens the first page of the next class, and after
// the last class it begins again with the first. Nothing happens when there is a single page and
// class, while busy, or on the sale screen.
void PossCardListUI::RightButtonCallback() {
    if ((_pageMax < 2 && _classPageMax < 2) || IsProcessing()) return;
    if (_currentDisplayMode == DisplayMode::kDisassemblyCards) return;
    _pageAnimationFlg = true;
    if (++_page >= _pageMax) {
        _classPage = (_classPage + 1) % _classPageMax;
        _class = _classList[_classPage];
        _page = 0;
    }
    // The step may have changed the class, and _pageMax must then be that of the new one before
    // the page's card count is read.
    SetPageMax();
    SetActiveDirectionButton(false);
    SetActiveNotPossLabel(PageCardNum() == 0);
    _pageTurn = StartRoutine(NextPageRoutine());
}

// Turning forward lifts a picture of the old page, and the new list takes its place beneath the
// curl shortly after it starts.
Routine PossCardListUI::NextPageRoutine() {
    const Sprite picture = RenderToOffscreenUsedUiRootCamera(0);
    CreateCard(true, nullptr, true);
    co_await Until([this] { return !_processingCreateCard; });
    const auto curl = CreateAndPlayTurnPagesAnimation(kForwardCurlPosition, picture, false);
    co_await SwapDelayRoutine();
    CardMovement();
    // Changed together with the lists, so the number matches the page being uncovered.
    SetClassTag();
    co_await Until([curl] { return !curl || !curl->IsPlay(); });
    SetActiveDirectionButton(true);
    // Comes after the trade, which destroyed the old page's cards, so that resources nothing else
    // uses can go.
    Resources::UnloadUnused();
    _pageAnimationFlg = false;
}

void PossCardListUI::LeftButtonCallback() {
    if ((_pageMax < 2 && _classPageMax < 2) || IsProcessing()) return;
    if (_currentDisplayMode == DisplayMode::kDisassemblyCards) return;
    _pageAnimationFlg = true;
    if (--_page < 0) {
        // Adding the count before the remainder keeps the index from going negative: with 6
        // classes, (0 + 6 - 1) % 6 = 5.
        _classPage = (_classPage + _classPageMax - 1) % _classPageMax;
        _class = _classList[_classPage];
        // Going back into a class opens its last page. Its pages are already counted, since
        // SetClassPageCardNum covers every class.
        _page = static_cast<int32_t>(_classPageCardNumList[_class].size()) - 1;
    }
    SetPageMax();
    SetActiveDirectionButton(false);
    SetActiveNotPossLabel(PageCardNum() == 0);
    _pageTurn = StartRoutine(PreviousPageRoutine());
}

// The mirror of the forward turn: the picture is of the new page, and the curl played backwards
// lays it over the old one. The old list has to stay beneath until the curl ends, so the trade
// comes last; any earlier and the new page would show before the curl had covered it.
Routine PossCardListUI::PreviousPageRoutine() {
    CreateCard(true, nullptr, true);
    co_await Until([this] { return !_processingCreateCard; });
    // The camera is moved to the spare list for this, so all the new cards must be in place.
    const Sprite picture = RenderToOffscreenUsedUiRootCamera(kSpareOffset);
    const auto curl = CreateAndPlayTurnPagesAnimation(kReverseCurlPosition, picture, true);
    co_await Until([curl] { return !curl || !curl->IsPlay(); });
    SetActiveDirectionButton(true);
    SetClassTag();
    CardMovement();
    Resources::UnloadUnused();
    _pageAnimationFlg = false;
}

Sprite PossCardListUI::RenderToOffscreenUsedUiRootCamera(float cameraY) const {
    return CaptureUiPage(cameraY, kPageCorner, kPageSize);
}

Ref<Anim2DBase> PossCardListUI::CreateAndPlayTurnPagesAnimation(Vec2 localPosition, const Sprite& page,
                                                                bool isReverse) {
    const auto curl = PlayPageCurl("Page/Prefab/Page", 0, page, isReverse);
    if (!curl) return nullptr;
    curl->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Object& object = curl->GetObject();
    // Only x and y are set; the depth the template came with is kept.
    object.SetLocalPosition(Vec3(localPosition, object.LocalPosition().z));
    return curl;
}

// Afterwards _captureListBase names the old list, emptied and out of sight, ready for the next
// CreateCard(true).
void PossCardListUI::CardMovement() { SwapPageLists(_mainListBase, _captureListBase); }

void PossCardListUI::CreateCard(bool captureBase, Action callback, bool viewLoading) {
    StopCreateCard();
    // Set before the routine starts, because the page routines wait for this flag to clear
    // straight after the call and must not find it clear from the start.
    _processingCreateCard = true;
    _createCardEnumerator = StartRoutine(CreateCardRoutine(captureBase, std::move(callback), viewLoading));
}

// A stopped routine never reaches its own ending, so the flag and the loading sign are cleared
// here instead.
void PossCardListUI::StopCreateCard() {
    _createCardEnumerator.Stop();
    _processingCreateCard = false;
    if (_loading) _loading->DestroySceneObject();
    _loading = nullptr;
}

Routine PossCardListUI::CreateCardRoutine(bool captureBase, Action callback, bool viewLoading) {
    _processingCreateCard = true;
    if (viewLoading) {
        _loading = NowLoading::Create();
        _loading->SetLocalPosition(kLoadingPosition);
        _loading->Play();
    }
    // Held for the whole build, so every card goes to the container chosen at the start.
    const SceneObject target = captureBase ? _captureListBase : _mainListBase;
    target->DestroyChildren();
    const auto widget = target.GetComponent<Widget>();
    const int depth = widget ? widget->Depth() : 0;
    const CardMaster::RowList& cards = _cardDataList[_class];
    // If a page held 8 cards, page 2 would start at row 16.
    const int first = _page * kCardListMax;
    // The page count and the length of the list are both checked, so a row past the end is never
    // read.
    for (int place = 0; place < PageCardNum() && first + place < std::ssize(cards); ++place) {
        AddCard(cards[first + place], place, target, depth);
        // One card a frame spreads the cost of building a page.
        co_await NextFrame();
        // A page built out of sight for the curl to uncover gets its pictures ready as its cards come, rather than
        // many at once while the curl starts.
        if (captureBase) PrepareUiPage(kSpareOffset, kPageCorner, kPageSize, kPicturesReadiedEachFrame);
    }
    if (_loading) _loading->DestroySceneObject();
    _loading = nullptr;
    // Cleared before the callback, which may itself ask whether the list is busy.
    _processingCreateCard = false;
    Call(callback);
}

void PossCardListUI::AddCard(const CardMasterValue::Ptr& row, int place, const SceneObject& target, int depth) {
    // Places run left to right and then down: place 5 is column 1 of row 1, so x = -350 + 230 =
    // -120 and y = 460 - 280 = 180.
    const float x = -350.0f + 230.0f * static_cast<float>(place % kColumns);
    const float y = 460.0f - 280.0f * static_cast<float>(place / kColumns);
    const auto card = FieldCardController::CreateForUI(PlayerCamp::kMy, row, kBookSleeveId);
    // One above the container's depth, so that the card takes the touch before the container
    // beneath it.
    const auto touch = MakeCardTouchable(*card, depth + 1);
    const auto owned = UserCard::Instance().TryGetValue(row->_cardId);
    const uint32_t copies = owned ? owned->_num : 0;
    card->SetLayerAllChildren(LayerKind::kUI);
    card->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    card->SetRotate(-90, 0, 0);
    card->SetLocalScale(kCardScale);
    card->SetParent(target);
    // Set after the parent, since the position is meant relative to the list.
    card->SetLocalPosition(x, y, -10);
    const float z = card->GetLocalPosition().z;

    // Marks hang on the list beside the card rather than on it, so the card's turn and scale do
    // not affect them, and emptying the list removes them with the cards.
    const auto addMark = [&](const char* path, Vec3 offset) {
        const SceneObject mark = WidgetManager::CreateTemplate(path, target);
        mark.SetLocalPosition(Vec3(x, y, z) + offset);
        if (const auto sprite = mark.GetComponent<Widget>()) sprite->SetDepth(kMarkDepth);
        return mark;
    };
    if (copies > 0) {
        // Marks a card as new for one day after it was last added. A count above 0 means that
        // owned is set.
        if (owned->_lastInsertDate >= DateTime::Now().AddSeconds(-DateTime::kSecondsPerDay)) {
            addMark("UI/Scenes/EditDeckScene/NewIcon", {70, 105, -20});
        }
    } else {
        // A card without copies is greyed, and gets the create mark when its row names no reason
        // against creating it.
        card->SetGrayScale(true, 0.3f, 0.6f, 0.1f);
        if (row->GetCannotCreateReason() == CardMasterValue::kNone) {
            addMark("UI/Scenes/EditDeckScene/CreateIcon", {60, 100, -20});
            addMark("UI/Scenes/EditDeckScene/NewIcon", {70, 105, -20}).SetActive(false);
        }
    }
    // On the picture's lower right: lower down it would hide the card's name.
    const auto number = CommonNumber::Create(copies);
    number->SetParent(target);
    number->SetLocalPosition(x + kBadgeOffset.x, y + kBadgeOffset.y, z - 10);
    number->SetLocalScale(0.7f);
    number->SetDepth(kMarkDepth);

    touch->SetOnClickEvent(Action(Bind(&PossCardListUI::OpenCardDetail, row->_cardId)));
    // The card covers the container's touch area, so a swipe that begins on it needs its own
    // handlers.
    BindSwipes(*touch);
}

// Opens the popup for one card. Creating or selling there can change the count, the marks and the
// list, so the page is rebuilt without a curl or loading sign, the sale buttons are checked again
// and the surrounding screen is told to update its points.
void PossCardListUI::OpenCardDetail(uint32_t cardId) {
    if (IsProcessing()) return;
    const auto detail = CardDetailPopup::Create(cardId, false, true, true, true, true);
    if (!detail) return;
    detail->SetCardSellCallback(Bind([this] {
        ReloadDisplay(false, false);
        SetActiveDisassemblyButton(CardSellCheck());
        Call(_cardSellCallback);
    }));
    detail->SetCardCreateCallback(Bind([this] {
        ReloadDisplay(false, false);
        SetActiveDisassemblyButton(CardSellCheck());
        Call(_cardCreateCallback);
    }));
    // A change of favourite rebuilds no list here; just the question whether there is anything to
    // sell is asked again.
    detail->SetFavoriteCallback(Bind([this] { SetActiveDisassemblyButton(CardSellCheck()); }));
}

VELTRUNE_COMPONENT(PossCardListUI);

}  // namespace veltrune
