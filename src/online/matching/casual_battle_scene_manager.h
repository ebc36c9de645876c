#pragma once

#include "framework/scene/back_key_stack.h"
#include "online/matching/matching_scene_base.h"

namespace veltrune {

/// The lobby of ranked and casual battles: the player picks a deck, confirms it, and waits for an opponent. The
/// waiting popup pushes its cancel onto the lobby's back keys in the event scene too.
class CasualBattleSceneManager : public MatchingSceneBase, public SceneBackKeys<CasualBattleSceneManager> {
public:
    static constexpr char kSceneName[] = "CasualBattleScene";

    /// `kind` is kCasual or kRank. Starts with an empty back-key stack.
    static void ReplaceScene(BattleKind kind);

    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;
};

}  // namespace veltrune
