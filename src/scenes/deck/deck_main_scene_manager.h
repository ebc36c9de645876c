#pragma once

#include <cstdint>

#include "scenes/deck/book/deck_main_scene_main_ui_manager.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The deck book's scene, "DeckMainScene". Every way of building a deck leaves from it and comes back to it.
class DeckMainSceneManager : public PagedScene<DeckMainSceneManager> {
public:
    using BookKind = DeckMainSceneMainUIManager::BookKind;
    static constexpr char kSceneName[] = "DeckMainScene";

    /// Opens the deck book on a page; `deckUid` is the deck of the deck menu.
    static void ReplaceScene(BookKind bookKind, uint32_t deckUid);
    /// The home screen's card-book tab, where the player came from.
    static void ReturnHome();

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override { ReturnHome(); }

private:
    Ref<DeckMainSceneMainUIManager> _uiManager;
};

}  // namespace veltrune
