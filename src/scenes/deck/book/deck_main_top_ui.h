#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "data/user/user_deck.h"
#include "framework/widget/widget_base.h"
#include "scenes/deck/book/deck_main_scene_layout_interface.h"

namespace veltrune {

class CommonTableCell;
class DeckMainDeckSelectTable;

/// The deck book's first page: every deck slot, and the player's order of the decks, which it can change.
class DeckMainTopUI : public WidgetBase, public DeckMainSceneLayoutInterface {
public:
    static constexpr float kSlideDuration = 0.1f;

    void Setup();
    void PageOpen(PageAnimationKind kind) override;
    void PageClose(PageAnimationKind kind, Action callback) override;
    bool IsOpened() const override { return _isOpened; }

    /// The button closes the page, and then runs `callback`.
    void SetUIChangeButtonCallback(int buttonIndex, Action callback);
    /// Gets the slot of the touched cell, once the page has closed.
    void SetTableCellCallback(std::function<void(uint32_t deckUid)> callback) {
        _tableCellCallback = std::move(callback);
    }

    void SetEnableCreateButton(bool flg) const;
    void SetEnableSortButton(bool flg) const;

private:
    void OnOpened();
    void CellTouched(CommonTableCell& cell, int cellIndex);
    void CreateSortButton();
    /// Turns the page to sorting: arrows on the decks, and a save button in place of the sort button.
    void SetActiveSortButton();
    void SetActiveDeckSortButton(bool flg);
    void SetActiveDeckSortButton(CommonTableCell& cell, bool flg, int cellIdx);
    void SetActiveSaveButton();
    void SortUpButtonCallback(uint32_t uid);
    void SortDownButtonCallback(uint32_t uid);
    int GetDeckListKey(uint32_t uid) const;
    void ReplaceSortDeck(int fromIdx, int toIdx);
    void SortSave();

    std::array<std::string, 2> _buttonList{"CreateNewDeckButton", "SortButton"};
    bool _isOpened = false;
    bool _isSort = false;
    Vec3 _originPosition{0};
    Ref<DeckMainDeckSelectTable> _table;
    std::function<void(uint32_t)> _tableCellCallback;
    /// Copies of the decks in use, in the order that sorting makes.
    UserDeck::RowList _userDeckDataList;
    std::map<uint32_t, Ref<CommonTableCell>> _deckCellList;
    /// Copies of all slots, in the order in which the table drew them.
    UserDeck::RowList _originUserDeckDataList;
    bool _isEnabledSortButton = true;
};

}  // namespace veltrune
