#pragma once

#include <string>

#include "framework/widget/common_table_view.h"
#include "shared/php_define.h"

namespace veltrune {

struct AutoDeckMasterValue;
struct UserDeckValue;

/// Why a deck that holds cards the master data lacks cannot go into battle; empty for a deck that holds none.
std::string LostCardsText(const UserDeckValue& deck);

/// All the player's deck slots, in the player's order, wherever a deck is shown or picked. The owner handles touches.
class DeckMainDeckSelectTable : public CommonTableView {
public:
    /// With `isNotUseBattleCellTouchRemove`, only decks that can go into battle may be picked; a touch on another says
    /// why it may not.
    static Ref<DeckMainDeckSelectTable> Create(SceneObject scrollView, bool isNotUseBattleCellTouchRemove = false,
                                               bool isSelectedClass = false, CardClass selectedClass = CardClass::kSev);
    /// Only complete decks of that class may be picked.
    static Ref<DeckMainDeckSelectTable> Create(SceneObject scrollView, CardClass selectedClass) {
        return Create(scrollView, true, true, selectedClass);
    }

    /// Without further arguments: no restriction, and no status icon.
    static void CreateCell(CommonTableCell& cell, const UserDeckValue& deckData,
                           bool isNotUseBattleCellTouchRemove = false, bool isSelectedClass = false,
                           CardClass selectedClass = CardClass::kSev, bool isHideEditIcon = true);
    static void CreateCell(CommonTableCell& cell, const AutoDeckMasterValue& deckData);
    // A cell of its own, under the UI root.
    static Ref<CommonTableCell> CreateCell(const UserDeckValue& deckData);
    static Ref<CommonTableCell> CreateCell(const AutoDeckMasterValue& deckData);
    static void ChangeColorDisabled(CommonTableCell& cell);

protected:
    bool RefuseTouch(int cellIndex) override;

private:
    void CreateCellCallback(CommonTableCell& cell, int cellIndex);

    bool _isNotUseBattleCellTouchRemove = false;
    bool _isSelectedClass = false;
    CardClass _selectedClass = CardClass::kRud;
};

/// The home screen's older deck list: the same slots in the same order, told apart by their class's short name and
/// without leaders or mats. Only complete decks take touches. No screen makes one now.
class BattleDeckSelectTable : public CommonTableView {
public:
    static Ref<BattleDeckSelectTable> Create(SceneObject scrollView);
    static void CreateCell(CommonTableCell& cell, const UserDeckValue& deckData);
    static void ChangeColorDisabled(CommonTableCell& cell);

private:
    void CreateCellCallback(CommonTableCell& cell, int cellIndex);
};

}  // namespace veltrune
