#pragma once

#include <cstdint>

#include "framework/scene/back_key_stack.h"
#include "online/matching/matching_scene_base.h"

namespace veltrune {

/// An event's page: its board of wins and rewards, and the choice of one of the event's decks, with which the player
/// is matched against another.
class EventSceneManager : public MatchingSceneBase, public SceneBackKeys<EventSceneManager> {
public:
    static constexpr char kSceneName[] = "EventScene";

    /// With `rewardCheckFlg`, a reward that the last battle reached is shown on arrival.
    static void ReplaceScene(uint32_t eventId, bool rewardCheckFlg);
    static uint32_t GetEventId();

    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;

private:
    void OpenReachedReward() const;
};

}  // namespace veltrune
