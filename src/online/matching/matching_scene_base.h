#pragma once

#include <cstdint>
#include <string>

#include "engine/base/json.h"
#include "framework/scene/scene_base.h"
#include "shared/php_define.h"

namespace veltrune {

class MatchingPopup;
class WidgetBase;

/// A scene from which random matching starts: it shows the waiting popup, answers the hand-shake of the two
/// matched clients, and refuses to cancel once a partner is known.
class MatchingSceneBase : public SceneBase {
public:
    /// The kind of battle that the next matching asks for, and that the battle scene is given.
    static BattleKind GetBattleKind();
    static void SetBattleKind(BattleKind kind);

    std::string GetSceneName() const override { return ""; }

    /// Opens the waiting popup, and asks for a partner once it has opened.
    void BattleStartCallback(uint32_t deckId);

    // The hand-shake, sent to the scene object by the realtime client.

    /// The room's creator hears that a guest has joined.
    void MatchingJoinCallback(const Json& param);
    /// The guest hears that the creator knows of it.
    void MathingHostCallback();
    /// Both hear that the match stands.
    void MatchingSuccessCallback();

    /// The partner has left before the battle.
    void MatchingOtherCancelCallback(uint32_t ownId);
    /// Leaves matching, unless a partner is known.
    void MatchingCancelCallback();

    void OnCreate() override;

protected:
    void SceneApplicationQuit() override;
    void SceneApplicationPause() override;

    Ref<WidgetBase> _uiManager;
    Ref<MatchingPopup> _matchingPopup;
    bool _matched = false;

private:
    void RequestMatching(uint32_t deckId);
    void OnPartnerFound();
};

}  // namespace veltrune
