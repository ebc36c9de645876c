#pragma once

#include "data/master/deck_master.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class AutoCreateDeckSceneMainUIManager;

/// The template decks of one class, one of which becomes a new deck.
class AutoCreateDeckSceneManager : public PagedScene<AutoCreateDeckSceneManager> {
public:
    static constexpr char kSceneName[] = "AutoCreateDeckScene";
    /// Keeps the back-key actions that are stacked.
    static void ReplaceScene(CardClass deckClass);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;

private:
    Ref<AutoCreateDeckSceneMainUIManager> _uiManager;
    AutoDeckMaster::RowList _deckList;
};

}  // namespace veltrune
