#include "battle/events/move_referee.h"

#include <fmt/format.h>

#include "battle/events/field_event_base.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "engine/base/log.h"
#include "framework/singleton.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

/// A unit of this kind is summoned into the other side's slots.
constexpr int kSummonsOnOpponentSide = 1;
/// How much sooner than this side's own clock the other's may find this side's turn over.
constexpr float kTurnAbortLeeway = 10;

/// What the referee knows of the battle under way; a restart of the client clears it with the other singletons.
struct Judging : Singleton<Judging> {
    MoveReferee::Listener listener;
    bool hasRefused = false;
    /// The turn in which the judged side last evolved a unit; one evolution a turn.
    int evolvedTurn = -1;
};

Judging& State() { return Judging::Instance(); }

MoveReferee::Refusal Because(std::string why) { return why; }

/// The turn passes as the last one is left, so a quick opponent's first moves may come while this side still shows
/// the turn's banner: only the side whose turn it is counts, not the phase.
bool IsItsTurn(PlayerCamp camp) {
    const BattleManager& battle = BattleManager::Instance();
    using enum BattleManager::SceneState;
    return battle.GetNowPlayerCamp() == camp && !battle.IsSceneState(kPreparation) && !battle.IsSceneState(kResult);
}

/// Why no card could be found for a play: the first of the turn's limits that it breaks.
std::string WhyUnplayable(const UseCardEventModel& play) {
    const uint32_t cardId = play.GetCardMaster()->_cardId;
    const PlayerData& player = *PlayerData::GetPlayerData(play.GetPlayerCamp());
    if (!player.AvailableUseCardCnt()) {
        return fmt::format("card {} played as a fourth card in one turn, beyond the {} allowed", cardId,
                           PlayerData::kMaxConsumeCardCount);
    }
    const Ref<FieldCardController> held = player.GetHand(play.GetHandIndex());
    if (!held) return fmt::format("card {} played from place {} in hand, which is empty", cardId, play.GetHandIndex());
    if (held->GetCardId() != cardId) {
        return fmt::format("card {} played from place {} in hand, which holds card {}", cardId, play.GetHandIndex(),
                           held->GetCardId());
    }
    return fmt::format("card {} played from place {} in hand, though it cannot be played now", cardId,
                       play.GetHandIndex());
}

}  // namespace

void MoveReferee::Listen(Listener listener) {
    Judging& state = State();
    state.listener = std::move(listener);
    state.hasRefused = false;
    state.evolvedTurn = -1;
}

bool MoveReferee::Judges(PlayerCamp camp) {
    return camp == PlayerCamp::kEnemy && BattleManager::Instance().IsUser() && !VersusManager::Instance().IsWatcher();
}

MoveReferee::Refusal MoveReferee::JudgeAttack(int attackerIndex, int targetIndex) {
    if (!IsItsTurn(PlayerCamp::kEnemy)) return Because("an attack in the other player's turn");
    const Ref<FieldCharacterController> attacker = FieldEventBase::CharacterAt(attackerIndex);
    if (!attacker) return Because(fmt::format("an attack from the empty slot {}", attackerIndex));
    if (!attacker->AvailableAttack()) {
        return Because(fmt::format("an attack by card {} in slot {}, which may not attack now", attacker->GetCardId(),
                                   attackerIndex));
    }
    const Ref<FieldController> target = FieldEventBase::SlotAt(targetIndex);
    if (!target || !target->IsSummon() || !target->AvailableAttackTarget(attacker->GetAttackRange(), attacker)) {
        return Because(fmt::format("an attack by card {} on slot {}, which it may not attack", attacker->GetCardId(),
                                   targetIndex));
    }
    return std::nullopt;
}

MoveReferee::Refusal MoveReferee::JudgePlay(const UseCardEventModel& play, const Ref<FieldCardController>& card) {
    const uint32_t cardId = play.GetCardMaster()->_cardId;
    if (!IsItsTurn(play.GetPlayerCamp()))
        return Because(fmt::format("card {} played in the other player's turn", cardId));
    if (!card) return Because(WhyUnplayable(play));
    const bool isChoice = play.GetTargetSelectIndex() >= 0 && card->IsSelectCard();
    if (!card->IsCharacter() || isChoice) return std::nullopt;

    const int slotIndex = play.GetFieldIndex();
    const Ref<FieldController> slot = FieldEventBase::SlotAt(slotIndex);
    const bool isForOpponent =
        card->GetCharacterdata(PlayerData::GetPlayerData(play.GetPlayerCamp())->IsCombo())->_summonableField ==
        kSummonsOnOpponentSide;
    const PlayerCamp side = isForOpponent ? OtherCamp(play.GetPlayerCamp()) : play.GetPlayerCamp();
    if (!slot || Field::CampOf(slotIndex) != side || !slot->AvailableSummon()) {
        return Because(fmt::format("card {} summoned into slot {}, which cannot take it", cardId, slotIndex));
    }
    return std::nullopt;
}

MoveReferee::Refusal MoveReferee::JudgeEvolution(int fieldIndex) {
    const PlayerCamp camp = PlayerCamp::kEnemy;
    if (!IsItsTurn(camp)) return Because("an evolution in the other player's turn");
    const PlayerData& player = *PlayerData::GetPlayerData(camp);
    if (player.GetDeckClass() != CardClass::kLume) return Because("an evolution by a class that has none");
    if (player.GetEvolutionCount() >= BattleManager::kEvolutionCnt) return Because("an evolution beyond the limit");
    if (State().evolvedTurn == BattleManager::Instance().GetTurnCnt()) return Because("a second evolution in a turn");
    const auto hud = Battle3DUI::GetInstance();
    if (hud && !hud->GetClassButton(camp)->GetAvailableEvolution()) return Because("an evolution before its time");
    const Ref<FieldController> slot = FieldEventBase::SlotAt(fieldIndex);
    if (!slot || Field::CampOf(fieldIndex) != camp || !slot->AvailableEvolution()) {
        return Because(fmt::format("an evolution of slot {}, which cannot evolve", fieldIndex));
    }
    State().evolvedTurn = BattleManager::Instance().GetTurnCnt();
    return std::nullopt;
}

MoveReferee::Refusal MoveReferee::JudgeTurnEnd() {
    // Judged as it arrives. A first player that is quicker through the opening exchange may end its first turn while
    // this side still shows the exchange; the turn then ends as soon as it begins here, as it did there.
    const BattleManager& battle = BattleManager::Instance();
    if (battle.GetNowPlayerCamp() != PlayerCamp::kEnemy || battle.IsSceneState(BattleManager::SceneState::kResult))
        return Because("the end of the other player's turn");
    return std::nullopt;
}

MoveReferee::Refusal MoveReferee::JudgeTurnAbort(bool wasAway) {
    // Away, this side cannot know how long the other waited; here, it knows how long its own turn has run, though
    // the two clocks start a moment apart.
    const float thinkTime = BattleManager::Instance().GetThinkTime();
    if (wasAway || thinkTime >= BattleManager::kThinkTimeMax - kTurnAbortLeeway) return std::nullopt;
    return Because(fmt::format("the end of this side's turn {:.0f} s into it, while this side was there", thinkTime));
}

MoveReferee::Refusal MoveReferee::JudgeRestartLimitOver(bool wasAway) {
    if (wasAway) return std::nullopt;
    return Because("a win by this side's absence, while this side was there");
}

bool MoveReferee::Refuses(PlayerCamp camp, const std::function<Refusal()>& judge) {
    if (!Judges(camp)) return false;
    const Refusal refusal = HasRefused() ? Refusal("a move after a refused one") : judge();
    if (refusal) Refuse(*refusal);
    return refusal.has_value();
}

void MoveReferee::Refuse(const std::string& why) {
    Log::Warning("Refused the other player's move: {}", why);
    if (std::exchange(State().hasRefused, true)) return;
    // Copied first: the listener ends the battle, which may listen anew.
    if (const Listener listener = State().listener) listener(why);
}

bool MoveReferee::HasRefused() { return State().hasRefused; }

}  // namespace veltrune
