#pragma once

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The player's decks, one of which becomes a new deck as a copy.
class DeckCopySceneManager : public PagedScene<DeckCopySceneManager> {
public:
    static constexpr char kSceneName[] = "DeckCopyScene";
    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;
};

}  // namespace veltrune
