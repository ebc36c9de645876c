#pragma once

#include <array>
#include "battle/ui/battle_class_button.h"
#include "battle/ui/battle_emotion.h"
#include "battle/ui/turn_button.h"
#include "framework/behaviour_base.h"
#include "fx/model/fbx_deck_controller.h"
#include "shared/player_camp.h"

namespace veltrune {

/// The part of the HUD that lies on the board: the scenery, each side's leader, soul total, class button and deck, and
/// the turn button.
class Battle3DUI : public BehaviourBase {
public:
    /// Both players must have been set up.
    static Ref<Battle3DUI> Create();
    /// Null while the board has no HUD.
    static Ref<Battle3DUI> GetInstance() { return _instance; }

    /// Takes the paths of three pictures.
    void SetScenery(const std::string& background, const std::string& playerMat, const std::string& enemyMat);
    /// Shows or hides the marks that say who went first.
    void SetTurnFont(bool enable);
    /// Shows a side's soul total.
    void SetViewPoint(PlayerCamp camp, int point);
    Ref<BattleClassButton> GetClassButton(PlayerCamp camp) const { return SideOf(camp).classButton; }
    /// Dims the board behind a held class button.
    SceneObject GetMask() const { return _mask; }

    // Talks
    void SetClassSymbolTexture(PlayerCamp camp, uint32_t skinId, uint32_t expression);
    void OpenTalk(PlayerCamp camp, EmotionKind kind);
    /// Online, the local player's talk is also sent, unless there have been too many of late.
    void OpenTalk(PlayerCamp camp, const std::string& text, uint32_t expression, uint32_t emotKind);
    /// Runs in place of a refused talk.
    void SetTalkPenaltyCallback(Action action) { _talkPenaltyCallback = std::move(action); }
    bool IsTalkLimit() const;
    void StartTalkInterval();

    // Decks
    Ref<FBXDeckController> InstantiateDeckObject(DeckState state, uint32_t mySleeveId, uint32_t enemySleeveId);
    void HideDeckObject(PlayerCamp camp);
    SceneObject GetDeckObject(PlayerCamp camp) const { return SideOf(camp).deck; }

    // The turn button
    void MakeTurnEndButton(int maxTurn);
    Ref<TurnButton> GetTurnEndButton() const { return _turnButton; }
    void TurnEndEnabled(bool isMyTurn) { _turnButton->SetTurnButton(isMyTurn); }
    void TurnChangePerformance(bool isMyTurn, Action callback) {
        _turnButton->TurnChangePerformance(isMyTurn, std::move(callback));
    }

private:
    struct Side {
        Ref<BattleClassButton> classButton;
        SceneObject deck;
        int point = 0;
        RoutineHandle talkClose;
    };

    void Setup();
    void SetUpSide(PlayerCamp camp);
    Side& SideOf(PlayerCamp camp) { return _sides[camp != PlayerCamp::kMy]; }
    const Side& SideOf(PlayerCamp camp) const { return _sides[camp != PlayerCamp::kMy]; }
    /// The child `name` + "Player" or "Enemy".
    SceneObject PartOf(PlayerCamp camp, std::string_view name) const;
    void ShowDigits(PlayerCamp camp, int point);
    void ShowBubble(PlayerCamp camp, const std::string& text);
    void MakeLeaderGlint(PlayerCamp camp, const Vec3& position, const Vec3& rotation);
    Routine TalkInterval();

    static inline Ref<Battle3DUI> _instance;
    std::array<Side, 2> _sides;
    SceneObject _mask;
    Ref<TurnButton> _turnButton;
    Action _talkPenaltyCallback;
    /// The talks sent since the limit's window opened.
    int _sendTalkCount = 0;
};

}  // namespace veltrune
