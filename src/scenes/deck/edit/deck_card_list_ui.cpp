/*
 * Holds the edited deck as a sorted list of card rows, one per copy, and draws it four cells a
 * page. A change to the list goes through AddDeckCard or RemoveDeckCard, which then rebuild the
 * view entries, the pages, the header and the counts from it. Touch handlers on each cell open the
 * detail popup or drive one floating drag card, and a drop below the deck area removes a copy.
 * Saving runs from CheckDeckStatus through up to two question popups to a create or an update
 * request, with _isSending keeping a second request out.
 */
#include "scenes/deck/edit/deck_card_list_ui.h"

#include <algorithm>
#include <map>

#include "battle/model/player/field_card_controller.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_request.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widget.h"
#include "framework/framework.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "framework/widget/widget_utils.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/edit/edit_deck_popups.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"

namespace veltrune {
namespace {

constexpr float kCardScale = 28;
constexpr float kDragBackTime = 0.2f;
constexpr float kArrowRepeat = 1;
constexpr Vec3 kCardRotation{-90, 0, 0};
/// As in the pool: the count badge sits on the picture's lower right, above the name.
constexpr Vec3 kBadgeOffset{55, -52, -10};

uint32_t OwnedNum(uint32_t cardId) {
    const auto owned = UserCard::Instance().TryGetValue(cardId);
    return owned ? owned->_num : 0;
}

}  // namespace

// The card hangs under the UI root and not under the page's "Base", so that CreateCard, which
// destroys all children of "Base", does not take it along. It comes back inactive; OnDragCardDown
// shows it.
Ref<FieldCardController> CreateDragCard(const CardMasterValue::Ptr& row) {
    const auto card = FieldCardController::CreateForUI(PlayerCamp::kMy, row, 0);
    card->SetParent(UIRootManager::Root());
    card->SetLayerAllChildren(LayerKind::kUI);
    // In front of both lists, which lie on the main layer, and behind popups.
    card->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    card->SetRotate(kCardRotation.x, kCardRotation.y, kCardRotation.z);
    card->SetLocalScale(kCardScale);
    card->SetActive(false);
    return card;
}

namespace {

/// With 60 units to spare at both sides, the arrows move that far outward.
void MoveArrowsOutward(const SceneObject& left, const SceneObject& right) {
    constexpr float kRoom = 90;
    constexpr float kShift = 60;
    const auto leftTween = left ? left.GetComponent<TweenPosition>() : nullptr;
    const auto rightTween = right ? right.GetComponent<TweenPosition>() : nullptr;
    if (!leftTween || !rightTween) return;
    // Only the left arrow is measured, and both move or neither does. With a width of 1280, an
    // arrow resting at -560 leaves 80 units, less than 90, and stays; one at -540 leaves 100 and
    // moves to -600. Both ends of the tween shift, so its travel keeps its length.
    if (UIRootManager::CalculateWidth() / 2 - std::abs(leftTween->To().x) < kRoom) return;
    leftTween->SetRange(leftTween->From() - Vec3(kShift, 0, 0), leftTween->To() - Vec3(kShift, 0, 0));
    rightTween->SetRange(rightTween->From() + Vec3(kShift, 0, 0), rightTween->To() + Vec3(kShift, 0, 0));
}

}  // namespace

Ref<DeckCardListUI> DeckCardListUI::Create(CardClass deckClass, uint32_t deckUid, uint32_t deckId) {
    const auto list = WidgetManager::CreateTemplate<DeckCardListUI>("UI/Scenes/EditDeckScene/DeckCardListUI");
    if (list) list->Init(deckClass, deckUid, deckId);
    return list;
}

void DeckCardListUI::Init(CardClass deckClass, uint32_t deckUid, uint32_t deckId) {
    _deckClass = deckClass;
    _deckUid = deckUid;
    _deckId = deckId;
    _deckCardDataList.clear();
    // A uid of 0 means a new deck, which starts empty; RunSave later reads the same 0 to choose
    // between creating and updating.
    if (deckUid != 0) {
        if (const auto deck = UserDeck::Instance().TryGetValue(deckUid)) {
            for (const uint32_t cardId : deck->GetKnownCardIds()) {
                if (cardId != 0) _deckCardDataList.push_back(CardRow(cardId));
            }
        }
    }

    _uiManager = UIRootManager::Root()->GetComponentInChildren<EditDeckSceneMainUIManager>();
    if (_uiManager) {
        _uiManager->SetSaveButtonCallback(Bind(&DeckCardListUI::CheckDeckStatus));
        _uiManager->SetCheckButtonCallback(Bind([this] {
            DeckCardListPopup::Create(_deckCardDataList, true, DeckCardListPopup::DeckCardSceneType::kDeckMain);
        }));
    }
    // The view entries take their order from this list, so the sort has to come before
    // SetDeckView.
    DeckCardDataSort();
    UpdateHeader();

    _leftButton = GetChildren<SpriteWidget>("LeftButton");
    _rightButton = GetChildren<SpriteWidget>("RightButton");
    // A tap turns one page through the button callback; a hold hands the same turn to the
    // repeating routine until the hold is cancelled.
    const auto bindArrow = [this](const char* path, void (DeckCardListUI::*turn)()) {
        const auto motion = SetButtonMotionAndCallback(path, Bind(turn));
        if (!motion) return;
        motion->SetOnHoldCallback(Bind([this, turn] { SetArrowHold(Bind(turn)); }));
        motion->SetOnHoldCancelCallback(Bind(&DeckCardListUI::RemoveArrowHold));
    };
    bindArrow("RightButton", &DeckCardListUI::RightButtonCallback);
    bindArrow("LeftButton", &DeckCardListUI::LeftButtonCallback);
    veltrune::MoveArrowsOutward(GetChildren("LeftButton"), GetChildren("RightButton"));

    SetDeckView(0);
    UpdateKindNum();
    UpdateArrows();
}

CardMasterValue::Ptr DeckCardListUI::CardRow(uint32_t cardId) const {
    // A card that the tables do not know still counts, as a row of its own that is never drawn.
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    return row ? row : std::make_shared<CardMasterValue>();
}

bool DeckCardListUI::AddDeckCard(uint32_t cardId) {
    // The copy limit counts every card with the same contents id, so variants of one card share
    // it. An id that the tables do not know counts 0 here and is refused by the row lookup below.
    // All checks come before the first change, so a refusal leaves deck and display as they were.
    if (GetDeckCardNum(cardId, true) >= SettingMax::kUserCardUse) return false;
    if (std::ssize(_deckCardDataList) >= SettingMax::kDeckCard) return false;
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (!row) return false;
    if (row->GetRarity() == CardRare::kR && GetRarityCardNum(CardRare::kR) >= SettingMax::kUserCardMaxRareUse)
        return false;

    _deckCardDataList.push_back(row);
    DeckCardDataSort();
    SetDeckView(cardId);
    UpdateHeader();
    UpdateKindNum();
    UpdateArrows();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kDeckCardIn);
    return true;
}

void DeckCardListUI::RemoveDeckCard(const CardMasterValue::Ptr& cardData) {
    const uint32_t cardId = cardData->_cardId;
    // Read before SetDeckView rebuilds the entries. With 3 copies in the deck and 2 owned, the
    // list has an unowned entry, so the copy that goes is an unowned one and this is false. With 2
    // copies and 2 owned there is no such entry, and it is true.
    const bool ownedCopy = std::ranges::find(_viewCardIdList, ViewEntry{cardId, false}) == _viewCardIdList.end();
    const auto entry =
        std::ranges::find_if(_deckCardDataList, [cardId](const auto& row) { return row->_cardId == cardId; });
    if (entry == _deckCardDataList.end()) return;
    _deckCardDataList.erase(entry);
    SetDeckView(0);
    UpdateHeader();

    // Runs after the list has changed, so a listener that asks for counts gets those without the
    // removed copy.
    Call(_removeDeckCardCallback, cardId, ownedCopy);
    UpdateKindNum();
    UpdateArrows();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kDeckCardOut);
}

int DeckCardListUI::GetDeckCardNum(uint32_t cardId, bool isIncludingSameCard) const {
    if (!isIncludingSameCard) {
        return static_cast<int>(
            std::ranges::count_if(_deckCardDataList, [cardId](const auto& row) { return row->_cardId == cardId; }));
    }
    const auto card = CardMaster::Instance().TryGetValue(cardId);
    if (!card) return 0;
    return static_cast<int>(std::ranges::count_if(_deckCardDataList, [&card](const auto& row) {
        return row->_cardId != 0 && row->_contentsId == card->_contentsId;
    }));
}

int DeckCardListUI::GetRarityCardNum(CardRare rare) const { return static_cast<int>(GetRarityCard(rare).size()); }

CardMaster::RowList DeckCardListUI::GetRarityCard(CardRare rare) const {
    CardMaster::RowList cards;
    std::ranges::copy_if(_deckCardDataList, std::back_inserter(cards),
                         [rare](const auto& row) { return row->_cardId != 0 && row->GetRarity() == rare; });
    return cards;
}

unsigned DeckCardListUI::GetTotalSoul() const {
    unsigned soul = 0;
    // A negative soul counts as 0; cast to unsigned as it is, it would become a huge number.
    for (const auto& row : _deckCardDataList) soul += static_cast<unsigned>(std::max(0, row->GetSoul()));
    return soul;
}

int DeckCardListUI::GetNotPossNum() {
    DeckCardNotPossCheck();
    return _notPossNum;
}

void DeckCardListUI::DeckCardNotPossCheck() {
    std::map<uint32_t, int> copies;
    for (const auto& row : _deckCardDataList) {
        if (row->_cardId != 0) ++copies[row->_cardId];
    }
    _notPossNum = 0;
    // Clamped for each card, so that spare copies of one do not make up for missing copies of
    // another: 3 in the deck with 1 owned adds 2, and 1 in the deck with 3 owned adds 0.
    for (const auto& [cardId, num] : copies) _notPossNum += std::max(0, num - static_cast<int>(OwnedNum(cardId)));
}

// Up to two questions come before the save. A deck of the exact battle size skips the count
// question, and a deck with no missing copies skips the other. When both apply, consent to the
// count popup opens the missing-copies popup, and consent there saves.
void DeckCardListUI::CheckDeckStatus() {
    if (_deckCardDataList.empty() || _isSending) return;
    DeckCardNotPossCheck();
    const int notPossNum = _notPossNum;
    const Action save = Bind(&DeckCardListUI::RunSave);
    const Action askNotPoss = Bind([notPossNum, save] {
        if (const auto popup = EditDeckNotPossPopup::Create(notPossNum)) popup->SetConsentButtonCallback(save);
    });
    const auto count = GetDeckCardTotalNum();
    if (count == static_cast<unsigned>(SettingMax::kBattleDeckCard)) {
        Call(notPossNum == 0 ? save : askNotPoss);
        return;
    }
    if (const auto popup = EditDeckNumCheckPopup::Create(count))
        popup->SetConsentButtonCallback(notPossNum == 0 ? save : askNotPoss);
}

void DeckCardListUI::RunSave() { _deckUid == 0 ? CreateNewDeck() : DeckSave(); }

void DeckCardListUI::CreateNewDeck() {
    if (_isSending) return;
    _isSending = true;
    // Null tells the server that the player confirmed no name, which differs from sending an empty
    // one.
    const Json name = _inputDeckName ? Json(*_inputDeckName) : Json(nullptr);
    const Json param = {{"class", static_cast<int>(_deckClass)},
                        {"deck_no", "0"},
                        {"card_ids", GetDeckCardIds()},
                        {"auto_deck_no", std::to_string(_deckId)},
                        {"sleeve_id", SettingDefault::kDeckSleeve},
                        {"name", name}};
    HttpManager::Instance().PostWithLoading("/deck/create.php", param, [](const Json& reply) {
        if (!MergeRequired("CreateNewDeck", reply, UserDeck::Instance())) return false;
        EditDeckSavePopup::Create();
        return true;
    });
}

void DeckCardListUI::DeckSave() {
    if (_isSending) return;
    _isSending = true;
    // The back key goes off before the request leaves and comes on again once both merges succeed,
    // just before the save popup opens.
    EditDeckSceneManager::SetBackKeyEnable(false);
    const Json param = {{"card_ids", GetDeckCardIds()}, {"deck_no", _deckUid}};
    HttpManager::Instance().PostWithLoading("/deck/conf.php", param, [](const Json& reply) {
        if (!MergeRequired("DeckSave", reply, UserData::Instance())) return false;
        if (!MergeRequired("DeckSave", reply, UserDeck::Instance())) return false;
        EditDeckSceneManager::SetBackKeyEnable(true);
        EditDeckSavePopup::Create();
        return true;
    });
}

std::string DeckCardListUI::GetDeckCardIds() const {
    std::string ids;
    for (const auto& row : _deckCardDataList) {
        if (!ids.empty()) ids += ':';
        ids += std::to_string(row->_cardId);
    }
    return ids;
}

void DeckCardListUI::DeckCardDataSort() { CardMaster::SortCardsForBookListView(_deckCardDataList); }

void DeckCardListUI::SetViewCardId() {
    _viewCardIdList.clear();
    // A vector and not a set, because the first appearance of each id keeps the sorted order of
    // the deck.
    std::vector<uint32_t> distinct;
    for (const auto& row : _deckCardDataList) {
        if (row->_cardId != 0 && std::ranges::find(distinct, row->_cardId) == distinct.end())
            distinct.push_back(row->_cardId);
    }
    for (const uint32_t cardId : distinct) {
        // A card gets one entry or two. With 3 copies in the deck and 2 owned it gets an owned and
        // an unowned entry; with 2 and 2 just the owned one; with none owned just the unowned one.
        const int copies = GetDeckCardNum(cardId, false);
        const auto owned = UserCard::Instance().TryGetValue(cardId);
        if (!owned) {
            _viewCardIdList.emplace_back(cardId, false);
            continue;
        }
        if (owned->_num != 0) _viewCardIdList.emplace_back(cardId, true);
        if (static_cast<int>(owned->_num) < copies) _viewCardIdList.emplace_back(cardId, false);
    }
}

void DeckCardListUI::SetPageCardNum() {
    _pageCardNumList.clear();
    // Each element is the number of cells on one page: 9 entries give 4, 4 and 1, and so three
    // pages.
    for (int left = static_cast<int>(_viewCardIdList.size()); left > 0; left -= kCardListMax)
        _pageCardNumList.push_back(std::min(left, kCardListMax));
}

void DeckCardListUI::SetPageMax() { _pageMax = static_cast<int>(_pageCardNumList.size()); }

void DeckCardListUI::SetDeckView(uint32_t displayCardId) {
    // The three steps build on one another: entries, then cells per page, then the number of
    // pages. CreateCard relies on all of them being current.
    SetViewCardId();
    SetPageCardNum();
    SetPageMax();
    if (displayCardId != 0) {
        // The unowned entry is preferred, since a copy added beyond the owned ones lands there;
        // otherwise the owned entry of the card decides. An entry at index 5 lies on page 5 / 4 =
        // 1, the second. If the card has no entry, the page stays.
        auto entry = std::ranges::find(_viewCardIdList, ViewEntry{displayCardId, false});
        if (entry == _viewCardIdList.end())
            entry = std::ranges::find_if(_viewCardIdList,
                                         [displayCardId](const auto& e) { return e.first == displayCardId; });
        if (entry != _viewCardIdList.end()) _page = static_cast<int>(entry - _viewCardIdList.begin()) / kCardListMax;
    }
    CreateCard();
}

void DeckCardListUI::CreateCard() {
    GetChildren("Base")->DestroyChildren();
    // Without pages there is nothing to index: the clamp below would set _page to -1.
    if (_pageMax == 0) return;
    // The last card of the last page went: the page before it shows.
    if (_page >= _pageMax) _page = _pageMax - 1;
    ReplaceTextString("Page", fmt::format("{}/{}", _page + 1, _pageMax));
    const int first = _page * kCardListMax;
    for (int place = 0; place < _pageCardNumList[_page]; ++place) PlaceCard(_viewCardIdList[first + place], place);
}

void DeckCardListUI::PlaceCard(const ViewEntry& entry, int place) {
    const auto [cardId, possessed] = entry;
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (!row) return;
    const SceneObject base = GetChildren("Base");
    // The four places lie at x = -306, -106, 94 and 294.
    const float x = -306.0f + 200.0f * static_cast<float>(place);
    const Vec3 position{x, -40, -10};
    const auto card = CreateUiCard(row, base, position, kCardScale, SortingLayerKind::kMainUILayer);
    card->SetLayerAllChildren(LayerKind::kUI);
    const auto touch = MakeCardTouchable(*card, GetDepth() + 1);
    touch->SetOnClickEvent(Action(Bind(&DeckCardListUI::OpenDetail, cardId)));
    // The press only prepares a hidden drag card, and the drag's start shows it, so a plain click
    // opens the detail without a floating card appearing.
    touch->SetOnPressEvent(Bind([this, row] { DragCardCreate(row, false); }));
    touch->SetOnDragDownEvent(Bind(&DeckCardListUI::OnDragCardDown));
    touch->SetOnDragEvent(Bind(&DeckCardListUI::OnDragCardMove));
    touch->SetOnDragEndEvent(Bind([this, card = Ref<FieldCardController>(card), row] { OnDragCardEnd(card, row); }));

    const int copies = GetDeckCardNum(cardId, false);
    const auto owned = UserCard::Instance().TryGetValue(cardId);
    const int ownedNum = owned ? static_cast<int>(owned->_num) : 0;
    if (!possessed) {
        card->SetGrayScale(true, 0.3f, 0.6f, 0.1f);
        // The create icon marks an unowned card that the player's card points would pay for.
        if (UserData::Instance().GetCardPoint() >= static_cast<int>(row->_createPoint)) {
            const SceneObject icon = WidgetManager::CreateTemplate("UI/Scenes/EditDeckScene/CreateIcon", base);
            if (icon) {
                icon.SetLocalPosition(Vec3(x + 60, 60, -30));
                if (const auto widget = icon.GetComponent<Widget>()) widget->SetDepth(16);
            }
        }
    }
    // The two entries of a card split its copies. With 3 in the deck and 2 owned, the owned cell
    // shows 2 and the unowned one stands for 1, which gets no badge.
    const int shown = possessed ? std::min(copies, ownedNum) : copies - ownedNum;
    if (shown >= 2) {
        const auto number = CommonNumber::Create(static_cast<uint32_t>(shown));
        number->SetParent(base);
        number->SetLocalPosition(position + kBadgeOffset);
        number->SetLocalScale(0.7f);
        number->SetDepth(16);
    }
}

void DeckCardListUI::OpenDetail(uint32_t cardId) {
    const auto detail = CardDetailPopup::Create(cardId, false, true, true, true, true);
    if (!detail) return;
    // The member is read when the trade happens, so a callback set after the popup opened is still
    // the one that runs.
    const Action traded = Bind([this] { Call(_createOrSellCardCallback); });
    detail->SetCardCreateCallback(traded);
    detail->SetCardSellCallback(traded);
}

void DeckCardListUI::DragCardCreate(const CardMasterValue::Ptr& cardData, bool grayFlg) {
    // Each press makes a new drag card, so the one from the press before is destroyed first and at
    // most one exists.
    if (_dragCard) _dragCard->DestroySceneObject();
    _dragCard = CreateDragCard(cardData);
    if (grayFlg) _dragCard->SetGrayScale(true);
}

void DeckCardListUI::OnDragCardDown() {
    if (!_dragCard) return;
    _dragCard->SetActive(true);
    _dragCard->SetPosition(_dragCardPos);
    // The loop starts only while no other effect plays; OnDragCardEnd stops both kinds.
    if (!SoundManager::IsPlay(SoundManager::SoundKind::kSE) && !SoundManager::IsPlay(SoundManager::SoundKind::kLoopSE))
        SoundManager::LoopSoundEffectPlay(SoundEffectDefine::kCardDrag);
}

void DeckCardListUI::OnDragCardMove() {
    if (_dragCard) _dragCard->SetPosition(_dragCardPos);
}

// Both parameters are passed by value: RemoveDeckCard redraws the page and destroys the touched
// cell, whose handler holds the captured copies, and the row must outlast that.
void DeckCardListUI::OnDragCardEnd(Ref<FieldCardController> card, CardMasterValue::Ptr row) {
    SoundManager::Stop(SoundManager::SoundKind::kSE);
    SoundManager::Stop(SoundManager::SoundKind::kLoopSE);
    if (!_dragCard) return;
    if (CheckDeckRemove()) {
        DragCardInactive();
        RemoveDeckCard(row);
        return;
    }
    // Dropped inside the deck area, the card glides back to its cell for 0.2 seconds and then
    // hides. If the cell is gone, it stays at the drag point for that time.
    Vec3 home = card ? card->GetPosition() : _dragCardPos;
    home.z = -0.1f;
    Tween::MoveTo(
        _dragCard->GetObject(), home,
        {.time = kDragBackTime, .ease = Ease::kInOutQuad, .onComplete = Bind(&DeckCardListUI::DragCardInactive)});
}

void DeckCardListUI::DragCardInactive() {
    if (_dragCard) _dragCard->SetActive(false);
}

float DeckCardListUI::GetBaseBottom() const {
    const SceneObject base = GetChildren("Base");
    const auto widget = base ? base.GetComponent<Widget>() : nullptr;
    if (!widget) return 0;
    // The position is taken as the middle of the area, so half the height leads to the lower edge:
    // a middle at 200 and a height of 260 give 70. CheckDeckRemove converts the drag point in the
    // same way, which makes the two comparable.
    return WidgetUtils::UICameraWorldPointToScreenPoint(base.GetPosition()).y - widget->Size().y / 2;
}

bool DeckCardListUI::CheckDeckRemove() const {
    return WidgetUtils::UICameraWorldPointToScreenPoint(_dragCardPos).y < GetBaseBottom();
}

// The depth passed in is ignored and pinned to -0.1, the same as the end of the glide back.
void DeckCardListUI::SetDragCardPos(float x, float y, float) { _dragCardPos = Vec3(x, y, -0.1f); }

void DeckCardListUI::LeftButtonCallback() {
    if (_pageMax == 0) return;
    // Paging wraps round: with three pages, left from page 0 leads to page 2, and right from page
    // 2 leads to page 0.
    _page = _page <= 0 ? _pageMax - 1 : _page - 1;
    CreateCard();
}

void DeckCardListUI::RightButtonCallback() {
    if (_pageMax == 0) return;
    _page = _page + 1 >= _pageMax ? 0 : _page + 1;
    CreateCard();
}

void DeckCardListUI::SetArrowHold(Action action) {
    // Stops a routine still running from an earlier hold, so that two never turn pages at once.
    // The action is stored before the new routine starts, because the routine's first step calls
    // it.
    RemoveArrowHold();
    _arrowHoldCallback = std::move(action);
    _arrowHoldEnumerator = StartRoutine(ArrowHoldRoutine());
}

Routine DeckCardListUI::ArrowHoldRoutine() {
    // Turns once at the start and then every second; the loop has no end of its own and runs until
    // RemoveArrowHold stops it.
    while (true) {
        Call(_arrowHoldCallback);
        co_await Seconds(kArrowRepeat);
    }
}

void DeckCardListUI::RemoveArrowHold() { _arrowHoldEnumerator.Stop(); }

void DeckCardListUI::UpdateHeader() const {
    if (!_uiManager) return;
    _uiManager->SetDeckCardNum(GetDeckCardTotalNum());
    _uiManager->SetSoul(GetTotalSoul());
    _uiManager->SetEnableSaveButton(!_deckCardDataList.empty());
    for (const CardRare rare : {CardRare::kB, CardRare::kS, CardRare::kG, CardRare::kR})
        _uiManager->SetRarityCardNum(rare, GetRarityCardNum(rare));
}

void DeckCardListUI::UpdateKindNum() const {
    const auto count = [this](CardKind kind) {
        return std::ranges::count_if(_deckCardDataList,
                                     [kind](const auto& row) { return row->_cardId != 0 && row->GetKind() == kind; });
    };
    ReplaceTextString("UnitNum/Label", count(CardKind::kCharacter));
    ReplaceTextString("SupportNum/Label", count(CardKind::kSupport));
    ReplaceTextString("EquipmentNum/Label", count(CardKind::kEquipment));
}

// Reads _pageMax, so it has to follow SetDeckView. A single page, or none, hides both arrows.
void DeckCardListUI::UpdateArrows() const {
    for (const auto& arrow : {_leftButton, _rightButton}) {
        if (arrow) arrow->GetObject().SetActive(_pageMax > 1);
    }
}

VELTRUNE_COMPONENT(DeckCardListUI);

}  // namespace veltrune
