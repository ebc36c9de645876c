#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/master/card_master.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class CommonNumber;
class DeckCardListUI;
class DeckIn;
class FieldCardController;
class FilterPopup;
class NowLoading;
class WidgetTouch;

/// The pool of the deck editor: the cards that the deck may take, twelve a page in book order, owned ones or all.
/// A card dragged up onto the deck is offered to the deck list. It also makes the deck list and knows how the editor
/// is to be left.
class CardListUI : public WidgetBase {
public:
    static constexpr int kCardListMax = 12;

    static Ref<CardListUI> Create(CardClass deckClass, uint32_t deckUid, uint32_t deckId, bool classViewEnable);
    void Init(CardClass deckClass, uint32_t deckUid, uint32_t deckId, bool classViewEnable);

    void InputDeckName(const std::string& name) const;
    void SetDragCardPos(float x, float y, float z);
    int GetNotPossNum() const;
    /// Leaves the editor, asking first whether to save a deck that was touched.
    void OnPushedReturnButton();
    void ReloadDisplay(bool pageReset, bool pageAnim, bool viewLoading);
    void ChangeMode();
    void CreateOrSellCardCallback();
    void RightButtonCallback();
    void LeftButtonCallback();
    /// Builds the page one card a frame, into the spare container when `captureBase`; stops a running build first.
    void CreateCard(bool captureBase, Action callback, bool viewLoading);
    void StopCreateCard();

    bool IsProcessing() const { return _pageAnimationFlg || _processingCreateCard; }
    bool GetEditFlg() const { return _editFlg; }
    bool GetDefaultEmptyFlg() const { return _defaultEmpty; }
    int GetPage() const { return _page; }
    const CardMaster::RowList& GetCardDataList() const { return _cardDataList; }
    int GetPageMax() const { return _pageMax; }

private:
    struct PageCard {
        uint32_t cardId = 0;
        Ref<FieldCardController> card;
    };

    void SetCardData(bool pageReset);
    void SetReleaseButton(bool flg) const;
    void SetActiveModeButton() const;
    void ShowArrows(bool shown) const;
    Routine CreateCardRoutine(bool captureBase, Action callback, bool viewLoading);
    void AddCard(const CardMasterValue::Ptr& row, int place, const SceneObject& target, int depth, bool rareLimit);
    void BindSwipes(WidgetTouch& touch);
    void CreateDeckIn(uint32_t cardId, const Ref<FieldCardController>& card, int num, bool maxRareCard);
    void SetListCardLayout(uint32_t cardId, const Ref<FieldCardController>& card, bool maxRareMax);
    void SetMaxRareListCardLayout();
    void UpdateListCard(uint32_t cardId);
    void UpdateFreeNumber(uint32_t cardId);
    int FreeNum(uint32_t cardId) const;
    bool CheckDeckSet() const;
    void OnPress(const CardMasterValue::Ptr& row);
    void OnDragStart(uint32_t cardId);
    void OnDragMove();
    void OnDrop(Ref<FieldCardController> card, uint32_t cardId);
    void RemoveDeckCardCallback(uint32_t cardId, bool ownedCopy);
    void OpenDetail(uint32_t cardId);
    /// Forwards the old page lifts off the new one; backwards the new page settles on the old one. The end step shows
    /// the arrows again.
    Routine TurnPage(bool isForward, bool isEndStep);
    void CardMovement();

    SceneObject _mainListBase;
    SceneObject _captureListBase;
    CardClass _deckClass = CardClass::kSev;
    uint32_t _deckUid = 0;
    uint32_t _deckId = 0;
    CardMaster::RowList _cardDataList;
    std::vector<PageCard> _cardList;
    Ref<FieldCardController> _dragCard;
    bool _modeFlg = true;
    bool _editFlg = false;
    bool _defaultEmpty = false;
    int _page = 0;
    int _pageMax = 1;
    std::vector<int> _pageCardNumList;
    Ref<FilterPopup> _filterPopup;
    Vec3 _dragCardPos{0, 0, -0.1f};
    Ref<DeckCardListUI> _deckCardListUI;
    std::map<uint32_t, int> _cardNumList;
    std::map<uint32_t, Ref<CommonNumber>> _uiNumberList;
    std::map<uint32_t, Ref<DeckIn>> _deckInList;
    bool _pageAnimationFlg = false;
    RoutineHandle _createCardEnumerator;
    RoutineHandle _pageTurn;
    bool _processingCreateCard = false;
    Ref<NowLoading> _loading;
};

}  // namespace veltrune
