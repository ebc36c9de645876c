/*
 * Fills the card pool of the deck editor page by page and keeps it in step with the deck list.
 * SetCardData gathers, filters and sorts the rows and counts the free copies; CreateCard builds
 * one page of them, and TurnPage wraps that build in a page curl, using two containers that swap
 * places. Cards enter the deck by press, drag and drop and leave it through a callback from the
 * deck list, and both ways refresh the badges and the grey tint. Paging, mode changes and lifting
 * a card are ignored while IsProcessing holds.
 */
#include "scenes/deck/edit/card_list_ui.h"

#include <algorithm>

#include "battle/model/player/field_card_controller.h"
#include "data/user/user_card.h"
#include "engine/scene/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "framework/framework.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/now_loading.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "framework/widget/widget_utils.h"
#include "fx/cutin/anim2d_base.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "scenes/cards/book/page_curl.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/deck/create/create_new_deck_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/deck/edit/deck_card_list_ui.h"
#include "scenes/deck/edit/deck_in.h"
#include "scenes/deck/edit/edit_deck_popups.h"
#include "scenes/deck/filter_popup.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

// With kCardListMax at twelve, four columns give three rows a page.
constexpr int kColumns = 4;
constexpr float kCardScale = 28;
constexpr float kRowPitch = 256;
/// The free-copy badge sits on the picture's lower right, above the name.
constexpr Vec3 kBadgeOffset{55, -52, -10};
/// The copies in the deck show over the picture, clear of the free-copy badge below it.
constexpr Vec3 kDeckInOffset{0, 14, -20};
constexpr float kDragBackTime = 0.2f;
// A forward turn lets the curl run this long before the containers swap; a backward turn swaps
// only when the curl has ended.
constexpr float kSwapDelay = 0.1f;
constexpr Vec3 kLoadingPosition{0, -500, 0};
// Badges lie in front of the cards' touch areas.
constexpr int kBadgeDepth = 16;
constexpr char kPageTurn[] = "PageS/Prefab/PageS";
constexpr int kPageTurnSlot = 1;
// The spare container lies a screen lower, where the interface camera sees it once it is moved there.
constexpr float kSpareOffset = -1920;
// The pool's paper, around the cards of the main container; the page turn shows a picture of it.
constexpr Vec2 kPaperSize{1040, 800};
constexpr Vec3 kPaperOffset{0, -50, 0};
constexpr Color kModeSelected = Color::Hex(0xb4afaf);
constexpr Color kReleaseEnabled = Color::Hex(0xffffff);
constexpr Color kReleaseDisabled = Color::Hex(0x666666);

// The rows stand a little apart, so that no card hides the name of the one below it.
Vec3 CardPlace(int place) {
    // Places run from left to right, then down: place 5 is column 1 of row 1, so x is -300 + 200 =
    // -100 and y is 202 - 256 = -54.
    return {-300.0f + 200.0f * static_cast<float>(place % kColumns),
            202.0f - kRowPitch * static_cast<float>(place / kColumns), -10};
}

}  // namespace

// Gives null when the template cannot be made; Init runs only on a list that exists.
Ref<CardListUI> CardListUI::Create(CardClass deckClass, uint32_t deckUid, uint32_t deckId, bool classViewEnable) {
    const auto list = WidgetManager::CreateTemplate<CardListUI>("UI/Scenes/EditDeckScene/CardListUI");
    if (list) list->Init(deckClass, deckUid, deckId, classViewEnable);
    return list;
}

// The order counts: the deck list must exist before the first ReloadDisplay, because SetCardData
// asks it how many copies the deck holds. The filter popup is made after that first build, which
// is why SetCardData checks for it.
void CardListUI::Init(CardClass deckClass, uint32_t deckUid, uint32_t deckId, bool classViewEnable) {
    _deckClass = deckClass;
    _deckUid = deckUid;
    _deckId = deckId;
    _mainListBase = GetChildren("ListContainer1");
    _captureListBase = GetChildren("ListContainer2");
    for (const SceneObject& container : {_mainListBase, _captureListBase})
        BindSwipes(*container.AddComponent<WidgetTouch>());

    _deckCardListUI = DeckCardListUI::Create(deckClass, deckUid, deckId);
    _deckCardListUI->SetRemoveDeckCardCallback(Bind(&CardListUI::RemoveDeckCardCallback));
    _deckCardListUI->SetCreateOrSellCardCallback(Bind(&CardListUI::CreateOrSellCardCallback));
    ReloadDisplay(true, false, true);

    _filterPopup = FilterPopup::Create(FilterPopup::FilterSceneType::kEditDeck);
    _filterPopup->SetEditClassFilterSetting(deckClass);
    // The reload goes back to the first page, since an old page index means nothing in a list
    // filtered in another way.
    _filterPopup->SetConsentButtonCallback(Bind([this] {
        ReloadDisplay(true, false, true);
        SetReleaseButton(_filterPopup->GetFilterSetFlg());
    }));

    SetButtonMotionAndCallback("RightButton", Bind(&CardListUI::RightButtonCallback), SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("LeftButton", Bind(&CardListUI::LeftButtonCallback), SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("FilterButton", Bind([this] {
                                   if (!IsProcessing()) _filterPopup->OpenPopup();
                               }));
    SetButtonMotionAndCallback("ReleaseButton", Bind([this] {
                                   if (IsProcessing()) return;
                                   // The filter has to be reset before the reload, because
                                   // SetCardData passes the rows through it. The button then stays
                                   // dark until the filter popup confirms a set filter.
                                   _filterPopup->FilterInit();
                                   ReloadDisplay(true, false, true);
                                   SetReleaseButton(false);
                                   SoundManager::SoundEffectPlay(SoundEffectDefine::kNegativeTouch);
                               }),
                               SoundEffectDefine::kNone);
    // Both mode buttons can share one flip, because SetActiveModeButton disables the button of the
    // current mode.
    SetButtonMotionAndCallback("PossessionButton", Bind(&CardListUI::ChangeMode));
    SetButtonMotionAndCallback("ListButton", Bind(&CardListUI::ChangeMode));
    SetButtonMotionAndCallback("ReturnButton", Bind(&CardListUI::OnPushedReturnButton),
                               SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("DescriptionButton", [] {
        TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kBookDeckEdit);
    });

    // With room at both sides, the arrows stand further out.
    const auto leftTween = GetChildren<TweenPosition>("LeftButton");
    const auto rightTween = GetChildren<TweenPosition>("RightButton");
    // An arrow that ends at x = -500 moves only if half the width is 590 or more, and then still
    // has at least 30 units to the edge. Only the left arrow is measured. Both ends of each tween
    // shift, so the length of the motion stays the same.
    if (leftTween && rightTween && UIRootManager::CalculateWidth() / 2 - std::abs(leftTween->To().x) >= 90) {
        constexpr Vec3 kShift{60, 0, 0};
        leftTween->SetRange(leftTween->From() - kShift, leftTween->To() - kShift);
        rightTween->SetRange(rightTween->From() + kShift, rightTween->To() + kShift);
    }

    // Read once the deck list is there and before any edit; OnPushedReturnButton relies on it.
    _defaultEmpty = _deckCardListUI->GetDeckCardTotalNum() == 0;
    SetActiveModeButton();
    GetChildren("ClassTag").SetActive(classViewEnable);
    SetReleaseButton(false);
}

// Bound to both containers and to each card, so a swipe that begins on a card turns the page too.
// The page follows the finger: a swipe to the left brings the next one.
void CardListUI::BindSwipes(WidgetTouch& touch) {
    touch.SetSwipeLeftEvent(Bind(&CardListUI::RightButtonCallback));
    touch.SetSwipeRightEvent(Bind(&CardListUI::LeftButtonCallback));
}

void CardListUI::InputDeckName(const std::string& name) const {
    if (_deckCardListUI) _deckCardListUI->SetInputDeckName(name);
}

// The pool holds its own dragged card at z -0.1 whatever the caller passes; the deck list gets the
// caller's z.
void CardListUI::SetDragCardPos(float x, float y, float z) {
    _dragCardPos = Vec3(x, y, -0.1f);
    if (_deckCardListUI) _deckCardListUI->SetDragCardPos(x, y, z);
}

int CardListUI::GetNotPossNum() const { return _deckCardListUI ? _deckCardListUI->GetNotPossNum() : 0; }

// An untouched deck, or one that was empty at the start and is empty again, is left without a
// question: with a uid to its deck menu, with uid 0 to deck creation. Otherwise the popup's
// consent button hands over to CheckDeckStatus of the deck list, and it works only with at least
// one card in the deck.
void CardListUI::OnPushedReturnButton() {
    const bool emptyAgain = _defaultEmpty && _deckCardListUI->GetDeckCardTotalNum() == 0;
    if (!_editFlg || emptyAgain) {
        if (_deckUid != 0)
            return DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kDeckMenu, _deckUid);
        return CreateNewDeckSceneManager::ReplaceScene(false);
    }
    const auto popup = EditDeckEditCheckPopup::Create();
    if (!popup) return;
    popup->SetConsentButtonCallback(Bind([this] { _deckCardListUI->CheckDeckStatus(); }));
    popup->SetConsentButtonEnabled(_deckCardListUI->GetDeckCardTotalNum() >= 1);
}

// Colour, button motion and collider change together, so that a darkened button takes no touch.
void CardListUI::SetReleaseButton(bool flg) const {
    const SceneObject button = GetChildren("ReleaseButton");
    if (!button) return;
    ReplaceSpriteColor(button, flg ? kReleaseEnabled : kReleaseDisabled);
    if (const auto motion = button.GetComponent<ButtonMotion>()) motion->SetTouchEnable(flg);
    if (const auto collider = button.GetComponent<BoxCollider>()) collider->SetEnabled(flg);
}

void CardListUI::SetActiveModeButton() const {
    const auto mark = [this](const char* path, bool isCurrent) {
        const SceneObject button = GetChildren(path);
        if (!button) return;
        if (const auto motion = button.GetComponent<ButtonMotion>()) motion->SetEnabled(!isCurrent);
        if (const auto collider = button.GetComponent<BoxCollider>()) collider->SetEnabled(!isCurrent);
        ReplaceSprite(button, isCurrent ? "TabOn" : "Tab");
        ReplaceSpriteColor(button, isCurrent ? kModeSelected : Color::White());
    };
    mark("PossessionButton", _modeFlg);
    mark("ListButton", !_modeFlg);
}

void CardListUI::ChangeMode() {
    if (IsProcessing()) return;
    _modeFlg = !_modeFlg;
    SetActiveModeButton();
    ReloadDisplay(true, true, true);
}

void CardListUI::ShowArrows(bool shown) const {
    for (const char* arrow : {"LeftButton", "RightButton"}) GetChildren(arrow).SetActive(shown);
}

// Rows, free copies and page sizes are rebuilt together, because the page build uses all three and
// they must agree. The cards on screen are not touched here.
void CardListUI::SetCardData(bool pageReset) {
    const bool wasEmpty = _cardDataList.empty();
    _cardDataList.clear();
    _cardNumList.clear();
    _pageCardNumList.clear();

    // A deck takes cards of its own class and common ones.
    const auto fits = [this](const CardMasterValue& card) {
        return card._possession && (card.GetClass() == _deckClass || card.GetClass() == CardClass::kCommon);
    };
    // The owned mode walks the user's cards and drops those without a master row; the other mode
    // takes each fitting master row, owned or not.
    if (_modeFlg) {
        for (const auto& owned : UserCard::Instance().GetValueToList()) {
            const auto card = CardMaster::Instance().TryGetValue(owned->_cardId);
            if (card && fits(*card)) _cardDataList.push_back(card);
        }
    } else {
        _cardDataList = CardMaster::Instance().FindAll(fits);
    }
    // Filtering has to come before the pages are cut, since it changes the number of rows.
    if (_filterPopup) _filterPopup->CardDataListToFilter(_cardDataList);
    CardMaster::SortCardsForBookListView(_cardDataList);

    // With 3 copies owned and 2 in the deck, 1 is free; with 1 owned and 3 in the deck the count
    // is held at 0. A card without a user entry gets no count here, so it shows no number and
    // FreeNum gives 0 for it.
    for (const auto& card : _cardDataList) {
        const auto owned = UserCard::Instance().TryGetValue(card->_cardId);
        if (!owned) continue;
        const int free = static_cast<int>(owned->_num) - _deckCardListUI->GetDeckCardNum(card->_cardId, false);
        _cardNumList[card->_cardId] = std::max(0, free);
    }

    // 30 rows make pages of 12, 12 and 6. No rows make no page, so _pageMax is 0 and the label for
    // an empty pool shows.
    for (int left = static_cast<int>(_cardDataList.size()); left > 0; left -= kCardListMax)
        _pageCardNumList.push_back(std::min(left, kCardListMax));
    _pageMax = static_cast<int>(_pageCardNumList.size());
    GetChildren("Background/NotPossLabel").SetActive(_pageMax == 0);
    ShowArrows(_pageMax > 1);

    // A page that is kept is pulled into the new range: index 2 becomes 1 when 30 rows shrink to
    // 24. The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs
    // bounds in order.
    if (pageReset || wasEmpty) {
        _page = 0;
    } else {
        _page = std::clamp(_page, 0, std::max(0, _pageMax - 1));
    }
}

// The old page's cards still stand after SetCardData, so TurnPage can take a picture of them. A
// turn under way is stopped first, so that two turns never use the spare container at once. No end
// step is asked for, because SetCardData has already set the arrows.
void CardListUI::ReloadDisplay(bool pageReset, bool pageAnim, bool viewLoading) {
    SetCardData(pageReset);
    if (!pageAnim) return CreateCard(false, nullptr, viewLoading);
    _pageTurn.Stop();
    _pageTurn = StartRoutine(TurnPage(true, false));
}

void CardListUI::CreateOrSellCardCallback() {
    // A page turn under way gives way: the page in view is built again.
    if (_pageAnimationFlg) {
        // The stopped routine no longer reaches the line that clears its flag, so the flag is
        // cleared here; left up, it would keep IsProcessing true. The spare container may hold a
        // half-built page and is emptied. The reload brings the arrows back.
        _pageTurn.Stop();
        _pageAnimationFlg = false;
        _captureListBase->DestroyChildren();
    }
    ReloadDisplay(false, false, false);
    if (_deckCardListUI) _deckCardListUI->SetDeckView(0);
}

void CardListUI::RightButtonCallback() {
    if (_pageMax < 2 || IsProcessing()) return;
    // The index changes before the turn starts, because the build inside TurnPage reads _page. It
    // wraps: of 3 pages, index 2 is followed by 0.
    _page = _page + 1 >= _pageMax ? 0 : _page + 1;
    ShowArrows(false);
    _pageTurn = StartRoutine(TurnPage(true, true));
}

void CardListUI::LeftButtonCallback() {
    if (_pageMax < 2 || IsProcessing()) return;
    // Wraps the other way: of 3 pages, index 0 is followed by 2.
    _page = _page <= 0 ? _pageMax - 1 : _page - 1;
    ShowArrows(false);
    _pageTurn = StartRoutine(TurnPage(false, true));
}

Routine CardListUI::TurnPage(bool isForward, bool isEndStep) {
    _pageAnimationFlg = true;
    const Vec3 paper = _mainListBase.GetLocalPosition() + GetSceneObject().GetLocalPosition() + kPaperOffset;
    // Turns the middle of the paper into the corner of the area to capture. With both positions at
    // zero the paper lies at (0, -50), so the corner is (720 - 520, 960 - 50 - 400) = (200, 510).
    const Vec2 corner = Vec2(720, 960) + Vec2(paper) - kPaperSize / 2.0f;
    Sprite picture;
    // Forwards the curl carries the old page, which is in the main container now. Backwards it
    // carries the new page, whose picture can be taken only after the build, from the spare
    // container.
    if (isForward) picture = CaptureUiPage(0, corner, kPaperSize);
    CreateCard(true, nullptr, true);
    // StopCreateCard clears this flag as well as a finished build does, so the wait also ends for
    // a build that was stopped.
    co_await Until([this] { return !_processingCreateCard; });
    if (!isForward) picture = CaptureUiPage(kSpareOffset, corner, kPaperSize);

    const Ref<Anim2DBase> curl = PlayPageCurl(kPageTurn, kPageTurnSlot, picture, !isForward);
    if (curl) {
        curl->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        curl->GetObject().SetLocalPosition(Vec3(Vec2(paper), curl->GetObject().LocalPosition().z));
    }
    // Forwards the new page must be in place while the old one is still lifting off. Backwards the
    // old page has to stay until the curl has come down on it, so that swap waits for the end.
    if (isForward) {
        co_await Seconds(kSwapDelay);
        CardMovement();
    }
    // Without a curl the wait ends at once, and the turn still swaps the pages and clears its
    // flag.
    co_await Until([curl] { return !curl || !curl->IsPlay(); });
    if (!isForward) CardMovement();
    if (isEndStep) ShowArrows(_pageMax > 1);
    _pageAnimationFlg = false;
}

void CardListUI::CardMovement() { SwapPageLists(_mainListBase, _captureListBase); }

// The flag goes up before the routine starts, so IsProcessing holds from here on and the reset at
// the routine's end is never overwritten.
void CardListUI::CreateCard(bool captureBase, Action callback, bool viewLoading) {
    StopCreateCard();
    _processingCreateCard = true;
    _createCardEnumerator = StartRoutine(CreateCardRoutine(captureBase, std::move(callback), viewLoading));
}

// A stopped build cannot tidy up after itself, so the flag and the loading sign are reset here.
// Its callback is not called.
void CardListUI::StopCreateCard() {
    _createCardEnumerator.Stop();
    _processingCreateCard = false;
    if (_loading) _loading->DestroySceneObject();
    _loading = nullptr;
}

Routine CardListUI::CreateCardRoutine(bool captureBase, Action callback, bool viewLoading) {
    if (viewLoading) {
        _loading = NowLoading::Create();
        _loading->SetLocalPosition(kLoadingPosition);
        _loading->Play();
    }
    const SceneObject target = captureBase ? _captureListBase : _mainListBase;
    target->DestroyChildren();
    // Cards lie one step above their container's widget, or at 1 if it has none.
    const int depth = target.GetComponent<Widget>() ? target.GetComponent<Widget>()->Depth() + 1 : 1;
    // From here on these lists describe only the page being built, even while the old page is
    // still in view during a turn.
    _cardList.clear();
    _uiNumberList.clear();
    _deckInList.clear();
    const bool rareLimit = _deckCardListUI->GetRarityCardNum(CardRare::kR) >= SettingMax::kUserCardMaxRareUse;

    // With no page the container stays empty, but the steps below still run, so the flag falls and
    // the callback is called.
    if (_page < _pageMax) {
        const int first = _page * kCardListMax;
        for (int place = 0; place < _pageCardNumList[_page]; ++place) {
            AddCard(_cardDataList[first + place], place, target, depth, rareLimit);
            co_await NextFrame();
        }
    }
    if (_loading) _loading->DestroySceneObject();
    _loading = nullptr;
    // Cleared before the callback, so that the callback no longer finds this build in progress.
    _processingCreateCard = false;
    Call(callback);
}

void CardListUI::AddCard(const CardMasterValue::Ptr& row, int place, const SceneObject& target, int depth,
                         bool rareLimit) {
    const uint32_t cardId = row->_cardId;
    const Vec3 position = CardPlace(place);
    const auto card = CreateUiCard(row, target, position, kCardScale, SortingLayerKind::kMainUILayer);
    card->SetLayerAllChildren(LayerKind::kUI);
    const auto touch = MakeCardTouchable(*card, depth);
    touch->SetOnClickEvent(Action(Bind(&CardListUI::OpenDetail, cardId)));
    touch->SetOnPressEvent(Bind([this, row] { OnPress(row); }));
    touch->SetOnDragUpEvent(Bind(&CardListUI::OnDragStart, cardId));
    touch->SetOnDragEvent(Bind(&CardListUI::OnDragMove));
    touch->SetOnDragEndEvent(Bind([this, card = Ref<FieldCardController>(card), cardId] { OnDrop(card, cardId); }));
    BindSwipes(*touch);

    // Only cards with a free count get a number, and a count of 0 is shown too.
    if (const auto free = _cardNumList.find(cardId); free != _cardNumList.end() && !_uiNumberList.contains(cardId)) {
        const auto number = CommonNumber::Create(static_cast<uint32_t>(free->second));
        number->SetParent(target);
        number->SetLocalPosition(position + kBadgeOffset);
        number->SetLocalScale(0.7f);
        number->SetDepth(kBadgeDepth);
        _uiNumberList[cardId] = number;
    }
    if (!row->_specialCard) {
        if (const auto view = card->GetView()) view->ReplaceTexture(row, 0);
        card->SetCardMaster(row);
    }

    const int inDeck = _deckCardListUI->GetDeckCardNum(cardId, true);
    const bool isRainbow = row->GetRarity() == CardRare::kR;
    // The badge has to exist before SetListCardLayout, which gives it its count or its limit look.
    // At the kR limit a kR card gets one even with no copy in the deck.
    if ((isRainbow && rareLimit) || inDeck > 0) CreateDeckIn(cardId, card, inDeck, false);
    SetListCardLayout(cardId, card, isRainbow && rareLimit);
    _cardList.push_back({cardId, card});
}

// Does nothing where the card already has a badge, so callers need not check; later changes of the
// badge go through SetListCardLayout. The badge hangs beside the card under the same parent, hence
// the card's local position.
void CardListUI::CreateDeckIn(uint32_t cardId, const Ref<FieldCardController>& card, int num, bool maxRareCard) {
    if (_deckInList.contains(cardId) || !card) return;
    const auto badge = DeckIn::Create(num, maxRareCard);
    if (!badge) return;
    badge->SetParent(card->GetParent());
    badge->SetLocalPosition(card->GetLocalPosition() + kDeckInOffset);
    badge->SetDepth(11);
    _deckInList[cardId] = badge;
}

int CardListUI::FreeNum(uint32_t cardId) const {
    const auto free = _cardNumList.find(cardId);
    return free != _cardNumList.end() ? free->second : 0;
}

void CardListUI::SetListCardLayout(uint32_t cardId, const Ref<FieldCardController>& card, bool maxRareMax) {
    if (!card) return;
    const int inDeck = _deckCardListUI->GetDeckCardNum(cardId, true);
    if (const auto badge = _deckInList.find(cardId); badge != _deckInList.end() && badge->second) {
        maxRareMax ? badge->second->SetMaxRareMax() : badge->second->SetNum(inDeck);
    }
    // The test for an unowned card must come first: its FreeNum is 0 as well, so the next branch
    // would give it the tint of a used-up card.
    if (UserCard::Instance().GetCardNum(cardId) == 0) {
        card->SetGrayScale(true, 0.3f, 0.6f, 0.1f);
    } else if (maxRareMax || FreeNum(cardId) == 0 || inDeck >= SettingMax::kUserCardUse) {
        card->SetGrayScale(true, 0.1f, 0.1f, 0.1f);
    } else {
        card->SetGrayScale(false);
    }
}

// The kR limit counts over the whole deck, so one such card added or removed can change each kR
// card on the page. Below the limit the badges go back to their plain count; at the limit, cards
// that had no badge get one.
void CardListUI::SetMaxRareListCardLayout() {
    const int rainbows = _deckCardListUI->GetRarityCardNum(CardRare::kR);
    const bool limit = rainbows >= SettingMax::kUserCardMaxRareUse;
    for (const PageCard& page : std::vector(_cardList)) {
        const auto row = CardMaster::Instance().TryGetValue(page.cardId);
        if (!row || row->GetRarity() != CardRare::kR) continue;
        SetListCardLayout(page.cardId, page.card, limit);
        if (limit) CreateDeckIn(page.cardId, page.card, _deckCardListUI->GetDeckCardNum(page.cardId, true), true);
    }
}

// A card that is not on the page built last is passed over.
void CardListUI::UpdateListCard(uint32_t cardId) {
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (row && row->GetRarity() == CardRare::kR) return SetMaxRareListCardLayout();
    const auto page = std::ranges::find(_cardList, cardId, &PageCard::cardId);
    if (page != _cardList.end()) SetListCardLayout(cardId, page->card, false);
}

void CardListUI::UpdateFreeNumber(uint32_t cardId) {
    if (const auto number = _uiNumberList.find(cardId); number != _uiNumberList.end() && number->second)
        number->second->SetNum(static_cast<uint32_t>(FreeNum(cardId)));
}

// The deck lies above the pool, so a drop counts when the finger's height on screen is above the
// deck list's lower edge.
bool CardListUI::CheckDeckSet() const {
    return WidgetUtils::UICameraWorldPointToScreenPoint(_dragCardPos).y > _deckCardListUI->GetBaseBottom();
}

// The card to drag is made at the press, before any drag is known; one left over from an earlier
// press is destroyed first.
void CardListUI::OnPress(const CardMasterValue::Ptr& row) {
    if (_dragCard) _dragCard->DestroySceneObject();
    _dragCard = CreateDragCard(row);
}

void CardListUI::OnDragStart(uint32_t cardId) {
    if (IsProcessing() || !_dragCard) return;
    // A card whose badge shows the maximum cannot be lifted.
    if (const auto badge = _deckInList.find(cardId);
        badge != _deckInList.end() && badge->second && badge->second->IsMax())
        return;
    // The sound starts only at the moment of lifting and only if no other effect is playing, so
    // repeated drag events do not stack it.
    if (!_dragCard->GetSceneObject()->IsActiveSelf() && !SoundManager::IsPlay(SoundManager::SoundKind::kSE) &&
        !SoundManager::IsPlay(SoundManager::SoundKind::kLoopSE))
        SoundManager::LoopSoundEffectPlay(SoundEffectDefine::kCardDrag);
    _dragCard->SetActive(true);
    _dragCard->SetPosition(_dragCardPos);
}

void CardListUI::OnDragMove() {
    // Once lifted, the card follows the finger whichever way it goes.
    if (_dragCard && _dragCard->GetSceneObject()->IsActiveSelf()) _dragCard->SetPosition(_dragCardPos);
}

void CardListUI::OnDrop(Ref<FieldCardController> card, uint32_t cardId) {
    SoundManager::Stop(SoundManager::SoundKind::kSE);
    SoundManager::Stop(SoundManager::SoundKind::kLoopSE);
    // Dropped outside the deck, the card glides back to its place in the pool at the drag depth
    // and is hidden on arrival. The deck stays as it was.
    if (!CheckDeckSet()) {
        if (!_dragCard) return;
        Vec3 home = card ? card->GetPosition() : _dragCardPos;
        home.z = -0.1f;
        Tween::MoveTo(_dragCard->GetObject(), home,
                      {.time = kDragBackTime, .ease = Ease::kInOutQuad, .onComplete = Bind([this] {
                                                                            if (_dragCard) _dragCard->SetActive(false);
                                                                        })});
        return;
    }
    _editFlg = true;
    if (_dragCard) _dragCard->SetActive(false);
    // The deck list decides whether the card fits. Of the refusals, only a full deck is explained
    // here with a popup.
    if (!_deckCardListUI->AddDeckCard(cardId)) {
        if (_deckCardListUI->GetDeckCardTotalNum() > static_cast<unsigned>(SettingMax::kDeckCard - 1))
            EditDeckCardOverPopup::Create();
        return;
    }
    // The count stops at 0, since a card may be added without a free copy.
    if (const auto free = _cardNumList.find(cardId); free != _cardNumList.end() && free->second > 0) {
        --free->second;
        UpdateFreeNumber(cardId);
    }
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    // Rows that share _contentsId are refreshed together, because a copy of one can change what
    // the others show. The badge is made first, so that UpdateListCard finds it.
    for (const PageCard& page : std::vector(_cardList)) {
        const auto other = CardMaster::Instance().TryGetValue(page.cardId);
        if (!row || !other || other->_contentsId != row->_contentsId) continue;
        CreateDeckIn(page.cardId, page.card, _deckCardListUI->GetDeckCardNum(page.cardId, true), false);
        UpdateListCard(page.cardId);
    }
}

void CardListUI::RemoveDeckCardCallback(uint32_t cardId, bool ownedCopy) {
    // Only an owned copy becomes free again, and never beyond the number owned: with 3 owned, 2
    // free becomes 3 and 3 stays 3.
    if (ownedCopy) {
        const auto free = _cardNumList.find(cardId);
        if (free != _cardNumList.end() && static_cast<int>(UserCard::Instance().GetCardNum(cardId)) > free->second) {
            ++free->second;
            UpdateFreeNumber(cardId);
        }
    }
    _editFlg = true;
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (!row) return;
    for (const PageCard& page : std::vector(_cardList)) {
        const auto other = CardMaster::Instance().TryGetValue(page.cardId);
        if (!other) continue;
        const bool sameCard = other->_contentsId == row->_contentsId;
        // Taking out a kR card can lift the limit, so the other kR cards on the page are refreshed
        // as well.
        const bool rainbow = row->GetRarity() == CardRare::kR && other->GetRarity() == CardRare::kR;
        if (sameCard || rainbow) UpdateListCard(page.cardId);
    }
}

void CardListUI::OpenDetail(uint32_t cardId) {
    if (IsProcessing()) return;
    const auto detail = CardDetailPopup::Create(cardId, false, true, true, true, true);
    if (!detail) return;
    // Either action can change the number of owned copies, so both lead to a recount and a rebuild
    // of the page in view.
    detail->SetCardCreateCallback(Bind(&CardListUI::CreateOrSellCardCallback));
    detail->SetCardSellCallback(Bind(&CardListUI::CreateOrSellCardCallback));
}

VELTRUNE_COMPONENT(CardListUI);

}  // namespace veltrune
