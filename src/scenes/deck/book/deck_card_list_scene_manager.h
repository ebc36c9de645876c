#pragma once

#include <cstdint>

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The cards of one of the player's decks on a screen of their own.
class DeckCardListSceneManager : public PagedScene<DeckCardListSceneManager> {
public:
    static constexpr char kSceneName[] = "DeckCardListScene";
    static void ReplaceScene(uint32_t deckUid);

protected:
    void CreateSceneLayout() override;
    /// There is no way back but the actions that are pushed.
    void LeaveByBackKey() override {}
};

}  // namespace veltrune
