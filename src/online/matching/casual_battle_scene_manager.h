#pragma once

#include "framework/scene/back_key_stack.h"
#include "online/matching/matching_scene_base.h"

namespace veltrune {

/// The lobby of ranked and casual battles: the player picks a deck, confirms it, and waits for an opponent.
class CasualBattleSceneManager : public MatchingSceneBase {
public:
    static constexpr char kSceneName[] = "CasualBattleScene";

    /// `kind` is kCasual or kRank. Starts with an empty back-key stack.
    static void ReplaceScene(BattleKind kind);

    // The lobby's back key. The waiting popup pushes its cancel here in the event scene too.
    static void SetBackKeyEnable(bool enable);
    static bool GetBackKeyEnable();
    /// Null pops.
    static void SetBackKeyCallback(Action callback);

    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;
};

}  // namespace veltrune
