// The steps of FieldEventSupportBase that turn the roulette, and that store and release charges.

#include "battle/events/field_event_manager.h"
#include "battle/events/field_event_support_base.h"
#include "battle/model/charging.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "data/data_manager.h"
#include "data/master/card_database.h"
#include "fx/cutin/battle_cutins.h"
#include "fx/particle/particle_base.h"

namespace veltrune {
namespace {

/// Charge triggers wait for everything that the support itself sets off.
constexpr int kChargeTriggerPriority = 1;

/// Two pieces fall; the board flares while they hang, and the hit takes the place of the miss.
Routine TurnMissIntoHit(Ref<Anim2DClassGeshPiece> hit, Ref<Anim2DClassGeshPiece> miss, bool isAll, Action callback) {
    // Both pieces were started together and have fallen for the same 0.3 seconds when the hit is
    // paused. It later resumes at the point where the miss was taken away, so the swap looks like
    // one piece that changed.
    co_await Seconds(0.3);
    hit->Pause();
    const char* flareName = isAll ? "Battle/Effect/Gesh/BoardOperationAll" : "Battle/Effect/Gesh/BoardOperation";
    // The flare may fail to appear. The swap and the callback don't depend on it.
    if (const auto flare = FieldEventBase::PlayParticle(flareName, {-6.57f, 0.5f, 2.6f})) {
        flare->SetLayerAllChildren(LayerKind::kDefault2);
    }
    miss->DestroySceneObject();
    co_await Seconds(0.5);
    // Until now the hit has stood where PlayBoardOperationEffect put it, far outside the view.
    hit->SetLocalPosition(Vec3(0));
    hit->Resume();
    hit->SetAutoDestroy(true);
    co_await Seconds(0.6);
    // Runs 1.4 seconds after the start (0.3 + 0.5 + 0.6). The time is fixed and isn't taken from
    // the end of the hit's animation.
    Call(callback);
}

}  // namespace

// Turns the roulette for one row, then hands the result to PerformTrickSupportRoutine, which may
// call back here with the next row. The chain ends at an id of 0, an id without a row, a turn
// without an outcome or a result of kNone.
void FieldEventSupportBase::PerformTrickSupport(uint32_t trickSupportId, const Resolution& support) {
    const auto trick = TrickSupportMaster::Instance().TryGetValue(trickSupportId);
    if (!trick) return;
    const auto outcome = TryTurnRoulette(support.playerCamp, static_cast<int16_t>(trick->_trickCount));
    if (!outcome) return;
    // A row that turns nothing shows no piece and pulls no kTrick trigger, even when
    // _canPullTheTrigger is set.
    if (trick->_trickCount == 0) return PerformTrickSupportRoutine(*trick, outcome->result, support);

    const auto piece = Anim2DClassGeshPiece::Create(outcome->isPremiumMode, outcome->result == RouletteResult::kHit);
    piece->SetAutoDestroy(true);
    // The row's pointer is captured by value, which keeps the row alive until the animation calls
    // back.
    piece->PlayAnimation(BeginStep([this, trick, result = outcome->result, support] {
        PerformTrickSupportRoutine(*trick, result, support);
        if (trick->_canPullTheTrigger) {
            PullTheTriggerToSummonedUnits(support.playerCamp, CharacterTrigger::kTrick, FieldEventQueue::kPriorityFast);
        }
    }));
}

// Takes the support by value, because the result written into it must reach this branch and the
// rows chained after it without changing the caller's copy.
void FieldEventSupportBase::PerformTrickSupportRoutine(const TrickSupportMasterValue& trick, RouletteResult result,
                                                       Resolution support) {
    ClassAbility::Roulette& roulette = PlayerData::GetPlayerData(support.playerCamp)->GetRoulette();
    // The chance is begun before the mode is read, so the effect depends on the mode as it is
    // after the change.
    if (trick._isGreatReversalChance) {
        roulette.BeginGreatReversalChance();
        if (roulette.IsPremiumMode()) PlayBoardOperationEffect(true, BeginStep());
    }
    // The effect plays only when ChangeResults reports true; a row without a change count doesn't
    // even ask.
    if (trick.HasResultChangeCount() && roulette.ChangeResults(trick._resultChangeCount)) {
        PlayBoardOperationEffect(false, BeginStep());
    }
    // The roulette changes above apply even without a result. Past this point anything but kHit
    // counts as a miss, so kNone has to leave here or it would run the miss support and the miss
    // chain.
    if (result == RouletteResult::kNone) return;

    support.rouletteResult = result;
    const bool isHit = result == RouletteResult::kHit;
    // An id of 0 means that this outcome has no support. The chain below is followed all the same.
    if (const uint32_t supportId = isHit ? trick._supportIdAtHit : trick._supportIdAtMiss) {
        // A unit announces its luck before it acts on it.
        const Ref<FieldController> user = SlotAt(support.supportFieldIndex);
        const bool isCard = DataManager::Instance().GetCardDatabase().IsSupportCard(support.supportData->_supportId);
        const char* signName =
            isHit ? "Battle/Effect/Gesh/Trigger/AtariInvocation" : "Battle/Effect/Gesh/Trigger/HazureInvocation";
        // The step is begun before it is known whether a sign will play, so each branch below has
        // to run it: the sign when it ends, or this method at once.
        const Action act = BeginStep([this, supportId, support] { EnqueueTrickSupportEvent(supportId, support); });
        // There is no sign when the user has no slot, when the support belongs to a support card,
        // or when the particle could not be played.
        if (const auto sign = user && !isCard ? PlayParticle(signName, user->GetPosition()) : nullptr) {
            sign->SetPlayEndCallback(act);
        } else {
            act();
        }
    }
    // Doesn't wait for a sign that is still playing, so the next row can turn while the support of
    // this one has yet to be queued.
    if (const uint32_t next = isHit ? trick._trickSupportIdAtHit : trick._trickSupportIdAtMiss) {
        PerformTrickSupport(next, support);
    }
}

// Works on its own copy, whose support data is replaced by the hit or miss support; user,
// selection and result carry over. The id must have a row, as the data is used unchecked.
void FieldEventSupportBase::EnqueueTrickSupportEvent(uint32_t supportId, Resolution support) {
    support.supportData = SupportMaster::Instance().GetValueFromPrimaryKey(supportId);
    // A support without a target becomes an event of its own, and the result travels with it. One
    // with a target is applied within the current event.
    if (support.supportData->IsTargetNone()) {
        return FieldEventManager::Instance().UseSupportFromSupportId(
            supportId, support.supportFieldIndex, support.playerCamp, support.selectedIndex, /*mainEvent=*/false,
            /*isCombo=*/false, support.supportFieldIndex, -1, std::nullopt, 0, CharacterTrigger::kNone,
            support.rouletteResult);
    }
    BattleLogAssignRouletteResult(support.rouletteResult);
    // The flag came with the support that started the trick. AddSupportToFieldCharacters would
    // pass it on to a sacrifice event, which would then count as part of a charge release.
    support.isChargingRelease = false;
    AddSupportToFieldCharacters(support);
}

void FieldEventSupportBase::PlayBoardOperationEffect(bool isAll, Action callback) {
    const auto hit = Anim2DClassGeshPiece::Create(/*isPremium=*/false, /*isHit=*/true);
    const auto miss = Anim2DClassGeshPiece::Create(/*isPremium=*/false, /*isHit=*/false);
    hit->SetLocalPosition(2000, 0);  // Out of sight.
    // Started in the same call, so that the pause in TurnMissIntoHit finds both at the same point
    // of their fall.
    hit->PlayAnimation();
    miss->PlayAnimation();
    // On the player, who outlives both pieces.
    PlayerData::GetNowPlayerData()->StartRoutine(TurnMissIntoHit(hit, miss, isAll, std::move(callback)));
}

// False for id 0, even if the table had such a row, for an unknown id, and for a row whose charge
// count is zero or less.
bool FieldEventSupportBase::IsChargingSupportIncludedInCharge(uint32_t chargingSupportId) {
    const auto row = ChargingSupportMaster::Instance().TryGetValue(chargingSupportId);
    return chargingSupportId != 0 && row && row->_chargeCount > 0;
}

// Does nothing for a player whose charging isn't available. The id isn't looked up in that case.
void FieldEventSupportBase::PerformChargingSupport(uint32_t chargingSupportId, PlayerCamp playerCamp) {
    ClassAbility::Charging& charging = PlayerData::GetPlayerData(playerCamp)->GetCharging();
    if (!charging.IsAvailable()) return;
    const auto row = ChargingSupportMaster::Instance().GetValueFromPrimaryKey(chargingSupportId);
    // Charged first, because the button's effect below is given the new total.
    charging.Charge(static_cast<int16_t>(row->_chargeCount));
    if (const auto hud = Battle3DUI::GetInstance())
        hud->GetClassButton(playerCamp)->PlayChargeVfx(charging.ChargedCount());
    PullTheTriggerToSummonedUnits(playerCamp, CharacterTrigger::kCharged, kChargeTriggerPriority);
}

// On true, `supportData` has been replaced by the released support, and the caller must go on with
// that one. On false it is untouched and no charge is spent.
bool FieldEventSupportBase::TryUseChargingSupport(PlayerCamp playerCamp, SupportMasterValue::Ptr& supportData) {
    ClassAbility::Charging& charging = PlayerData::GetPlayerData(playerCamp)->GetCharging();
    const auto release = charging.IsAvailable() ? charging.FindUsableChargingSupportMasteData(*supportData) : nullptr;
    if (!release) return false;

    supportData = SupportMaster::Instance().GetValueFromPrimaryKey(release->_releasedSupportId);
    PullTheTriggerToSummonedUnits(playerCamp, CharacterTrigger::kChargingReleased, kChargeTriggerPriority);
    // Read before Consume, since the effect needs the count from before the release. With 5
    // charges held and a release count of 3 it is given 5 and 3.
    const int16_t charged = charging.ChargedCount();
    const auto consumed = static_cast<int16_t>(release->_releaseCount);
    charging.Consume(consumed);
    if (const auto hud = Battle3DUI::GetInstance())
        hud->GetClassButton(playerCamp)->PlayChargeConsumeVfx(charged, consumed);
    return true;
}

}  // namespace veltrune
