#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/widget/common_table_view.h"

namespace veltrune {

/// The cards of one deck, a cell for each card with its number of copies. Copies that the player lacks can get a
/// greyed cell of their own.
class DeckMainDeckCardTable : public CommonTableView {
public:
    /// The screen that shows the table: in the shops and events the detail leaves out the player's own copies.
    enum class DeckCardSceneType { kDeckMain, kDeckShop, kAutoCreate, kPrivateBattle, kEvent };

    struct DeckCardSheet {
        DeckCardSheet(int need, int have) : _need(need), _have(have) {}
        /// Copies shown on the cell.
        int _need;
        /// Copies the player has for that cell.
        int _have;
    };
    using Row = std::pair<uint32_t, DeckCardSheet>;

    /// `deckCardList` holds an entry for each copy; 0 is an empty slot.
    static Ref<DeckMainDeckCardTable> Create(SceneObject scrollView, const std::vector<uint32_t>& deckCardList,
                                             bool unownedCheck, DeckCardSceneType deckCardSceneType);
    /// The player's deck `deckUid`, else the prebuilt deck `deckId`, else nothing.
    static Ref<DeckMainDeckCardTable> Create(SceneObject scrollView, uint32_t deckUid, uint32_t deckId,
                                             bool unownedCheck, DeckCardSceneType deckCardSceneType);

    /// The rows that a list makes, in cell order.
    static std::vector<Row> MakeRows(const std::vector<uint32_t>& deckCardList, bool unownedCheck);
    static void CreateCell(CommonTableCell& cell, uint32_t cardId, int need, int have);
    static void ChangeColorDisabled(CommonTableCell& cell);

private:
    void Setup(const std::vector<uint32_t>& deckCardList, bool unownedCheck);
    void CreateCellCallback(CommonTableCell& cell, int cellIndex);
    void DeckMainDeckCardTableTouchCallback(CommonTableCell& cell, int cellIndex);

    /// Of the table made last.
    static inline DeckCardSceneType _deckCardSceneType = DeckCardSceneType::kDeckMain;
    std::vector<Row> _deckCardSheets;
    bool _openedCardDetail = false;
};

}  // namespace veltrune
