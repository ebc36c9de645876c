#pragma once

#include <cstdint>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/deck/book/deck_main_scene_layout_interface.h"

namespace veltrune {

class CreateNewDeckMenuUI;
class DeckMainTopUI;
class DeckMenuUI;

/// The deck book: the list of deck slots, the menu of new decks, and the menu of one deck.
class DeckMainSceneMainUIManager : public SceneMainUIBase {
public:
    /// `kDeckCardCheck` has no page.
    enum class BookKind { kTop, kCreateNewDeckMenu, kDeckMenu, kDeckCardCheck };
    using PageAnimationKind = DeckMainSceneLayoutInterface::PageAnimationKind;

    /// The page to open first, and for the deck menu its deck.
    void Setup(BookKind bookKind, uint32_t deckUid);

    void PageOpen(PageAnimationKind kind);
    void PageClose(PageAnimationKind kind, Action callback);
    bool IsOpened() const;
    bool IsTopView() const { return _bookKind == BookKind::kTop; }
    void SetActiveReturnButton(bool flg) const;

    void CreateNewDeckButtonCallback();
    void DeckCellCallback(uint32_t deckUid);
    void CheckButtonCallback(uint32_t deckUid);
    void ReturnButtonCallback();
    void DeckDeleteButtonCallback();

protected:
    bool Init() override;

private:
    DeckMainSceneLayoutInterface* CurrentPage() const;
    void ChangePage(BookKind bookKind);

    BookKind _bookKind = BookKind::kTop;
    uint32_t _deckUid = 0;
    Ref<DeckMainTopUI> _topUI;
    Ref<CreateNewDeckMenuUI> _createNewDeckMenuUI;
    Ref<DeckMenuUI> _deckMenuUI;
};

}  // namespace veltrune
