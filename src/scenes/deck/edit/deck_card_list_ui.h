#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/master/card_master.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class EditDeckSceneMainUIManager;
class FieldCardController;
class SpriteWidget;

/// A card of the editor that follows the finger, hidden until a drag begins.
Ref<FieldCardController> CreateDragCard(const CardMasterValue::Ptr& row);

/// The deck being edited, four cards a page in book order. It holds the deck's contents, applies the deck rules to
/// every card offered, and saves the deck.
class DeckCardListUI : public WidgetBase {
public:
    static constexpr int kCardListMax = 4;
    using RemoveDeckCardCallback = std::function<void(uint32_t cardId, bool ownedCopy)>;

    static Ref<DeckCardListUI> Create(CardClass deckClass, uint32_t deckUid, uint32_t deckId);
    void Init(CardClass deckClass, uint32_t deckUid, uint32_t deckId);

    /// False, silently, when the rules refuse the card.
    bool AddDeckCard(uint32_t cardId);
    void RemoveDeckCard(const CardMasterValue::Ptr& cardData);
    /// Copies of exactly this card, or with `isIncludingSameCard` of every card that shares its contents id.
    int GetDeckCardNum(uint32_t cardId, bool isIncludingSameCard) const;
    unsigned GetDeckCardTotalNum() const { return static_cast<unsigned>(_deckCardDataList.size()); }
    int GetRarityCardNum(CardRare rare) const;
    CardMaster::RowList GetRarityCard(CardRare rare) const;
    unsigned GetTotalSoul() const;
    /// Copies in the deck beyond those the player owns.
    int GetNotPossNum();
    /// Saves after the questions that the deck's count and missing copies call for.
    void CheckDeckStatus();
    void CreateNewDeck();
    void DeckSave();
    /// "100:100:205".
    std::string GetDeckCardIds() const;
    /// Draws the page that holds `displayCardId`, or with 0 the current page.
    void SetDeckView(uint32_t displayCardId);
    void DeckCardDataSort();

    void SetRemoveDeckCardCallback(RemoveDeckCardCallback action) { _removeDeckCardCallback = std::move(action); }
    void SetCreateOrSellCardCallback(Action action) { _createOrSellCardCallback = std::move(action); }
    void SetDragCardPos(float x, float y, float z);
    /// The name confirmed in this edit; none when the player confirmed none.
    const std::optional<std::string>& InputDeckName() const { return _inputDeckName; }
    void SetInputDeckName(std::string name) { _inputDeckName = std::move(name); }

    void LeftButtonCallback();
    void RightButtonCallback();
    void SetArrowHold(Action action);
    void RemoveArrowHold();

    void DragCardCreate(const CardMasterValue::Ptr& cardData, bool grayFlg);
    void DragCardInactive();
    /// Whether the drag point lies below the deck area.
    bool CheckDeckRemove() const;
    /// The lower edge of the deck area, in interface units.
    float GetBaseBottom() const;

    using ViewEntry = std::pair<uint32_t, bool>;
    /// What the list draws: a card id, and whether the entry stands for owned copies.
    const std::vector<ViewEntry>& GetViewCardIdList() const { return _viewCardIdList; }
    int GetPage() const { return _page; }

private:
    void SetViewCardId();
    void SetPageCardNum();
    void SetPageMax();
    void CreateCard();
    void PlaceCard(const ViewEntry& entry, int place);
    void DeckCardNotPossCheck();
    void UpdateHeader() const;
    void UpdateKindNum() const;
    void UpdateArrows() const;
    Routine ArrowHoldRoutine();
    void OnDragCardDown();
    void OnDragCardMove();
    void OnDragCardEnd(Ref<FieldCardController> card, CardMasterValue::Ptr row);
    void OpenDetail(uint32_t cardId);
    void RunSave();
    CardMasterValue::Ptr CardRow(uint32_t cardId) const;

    uint32_t _deckUid = 0;
    uint32_t _deckId = 0;
    CardClass _deckClass = CardClass::kSev;
    int _page = 0;
    int _pageMax = 1;
    int _notPossNum = 0;
    CardMaster::RowList _deckCardDataList;
    std::vector<ViewEntry> _viewCardIdList;
    std::vector<int> _pageCardNumList;
    Ref<FieldCardController> _dragCard;
    Vec3 _dragCardPos{0, 0, -0.1f};
    Ref<EditDeckSceneMainUIManager> _uiManager;
    RemoveDeckCardCallback _removeDeckCardCallback;
    Action _createOrSellCardCallback;
    Ref<SpriteWidget> _leftButton;
    Ref<SpriteWidget> _rightButton;
    /// The page action that a held arrow repeats.
    Action _arrowHoldCallback;
    RoutineHandle _arrowHoldEnumerator;
    std::optional<std::string> _inputDeckName;
    bool _isSending = false;
};

}  // namespace veltrune
