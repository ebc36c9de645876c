#pragma once

#include <cstdint>
#include <functional>

#include "framework/widget/common_table_view.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

class ScreenEffect;

/// The map that zooms onto a class's land, and over it that class's chapters or the player's decks.
class StoryChapterSelectUI : public WidgetBase, public ScenePage {
public:
    using IdCallback = std::function<void(uint32_t)>;

    void SetSelectedClass(CardClass cls) { _selectedClass = cls; }
    void SetChapterSelectedCallback(IdCallback callback) { _chapterSelectedCallback = std::move(callback); }
    void SetDeckSelectedCallback(IdCallback callback) { _deckSelectCallback = std::move(callback); }
    /// Changes between the chapter list and the deck picker.
    void SetIsDeckSelected(bool isDeckSelect);

    void PageOpen() override;
    /// Does nothing, and never calls back, while a list is still to come or already leaving.
    void PageClose(Action callback) override;

    /// The blur is the camera's, and would outlast a page that is left during the zoom.
    void OnDisable() override { StopBlur(); }

private:
    bool HasList() const { return _table && !_table->IsClose(); }
    Routine OpenRoutine();
    void StopBlur();
    void CreateTable();
    void CreateChapterSelectTable();
    void CreateDeckSelectTable();
    void CreateTableCell(CommonTableCell& cell, uint32_t chapterId);
    void ChapterSelectTableTouchCallback(uint32_t chapterId);
    void DeckSelectTableTouchCallback(CommonTableCell& cell, int index);
    void DeckSelectOpenEndCallback() const;

    Ref<CommonTableView> _table;
    CardClass _selectedClass = CardClass::kSev;
    Ref<ScreenEffect> _blur;
    bool _isDeckSelect = false;
    IdCallback _chapterSelectedCallback;
    IdCallback _deckSelectCallback;
};

}  // namespace veltrune
