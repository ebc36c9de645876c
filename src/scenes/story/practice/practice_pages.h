/*
 * Declares the pages of the practice scene, which share one open and close interface so that their
 * owner can switch between them by pointer, and which report the player's choices through
 * callbacks the owner sets.
 */
#pragma once

#include "data/master/story_master.h"
#include "scenes/story/class_select_ui_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class CommonTableCell;
class CommonTableView;
class DeckMainDeckSelectTable;

using PracticeSceneLayoutInterface = ScenePage;

// Offers the player's decks. `Setup` comes before the first `PageOpen`, which fades in the object
// that `Setup` looks up.
class PracticeDeckSelectUI : public WidgetBase, public PracticeSceneLayoutInterface {
public:
    void Setup();
    void SetTouchCallback(std::function<void(uint32_t deckId)> callback) { _touchCallback = std::move(callback); }

    void PageOpen() override;
    void PageClose(Action callback) override;

private:
    void TouchTableCellCalback(CommonTableCell& cell, int index);

    // Replaced on each `PageOpen`; `PageClose` plays its effect on the latest one.
    Ref<DeckMainDeckSelectTable> _selectTable;
    std::function<void(uint32_t deckId)> _touchCallback;
    SceneObject _numberGO;
};

class PracticeClassSelectUI : public ClassSelectUIBase, public PracticeSceneLayoutInterface {
public:
    void PageOpen() override;
    void PageClose(Action callback) override;
};

// Offers one cell for each practice row of a class pairing, which `SetClassData` has to supply
// before the page opens.
class PracticeDifficultSelectUI : public WidgetBase, public PracticeSceneLayoutInterface {
public:
    void SetCellTouchCallback(std::function<void(SingleDifficult)> callback) {
        _cellTouchCallback = std::move(callback);
    }
    void SetClassData(CardClass playerClass, CardClass enemyClass);

    void PageOpen() override;
    void PageClose(Action callback) override;

private:
    void CreateTableCell(CommonTableCell& cell, int index);
    void CellTouchCallback(CommonTableCell& cell, int index);

    Ref<CommonTableView> _tableView;
    std::function<void(SingleDifficult)> _cellTouchCallback;
    // Cells are filled and touches resolved by index into this list, so it has to match the table
    // on show.
    PracticeBattleMaster::RowList _masterList;
};

}  // namespace veltrune
