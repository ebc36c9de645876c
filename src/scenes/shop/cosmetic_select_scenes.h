#pragma once

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// Chooses the sleeve of one deck.
class SleeveSelectSceneManager : public PagedScene<SleeveSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "SleeveSelectScene";
    static void ReplaceScene(uint32_t deckUid);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;
};

/// Chooses the play mat of one deck.
class MatSelectSceneManager : public PagedScene<MatSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "MatSelectScene";
    static void ReplaceScene(uint32_t deckUid);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;
};

}  // namespace veltrune
