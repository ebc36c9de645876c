// A unit's attack: the rules of the blow, and its staging.

#include <utility>

#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "framework/math_utils.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using PieceEvent = FBXAllyKomaController::EventName;

// The piece's attack motion fires the events that start these moves, so the durations apply from
// those events on, not from the call of PlayAttack.
constexpr float kRunDuration = 0.6f;
constexpr float kTurnDuration = 0.3f;
constexpr float kTurnBackDuration = 0.2f;
/// How far short of its target the attacker stops.
constexpr float kReach = 5;

/// Where along z the side that `attacker` faces takes a column slash, and a rush.
float ColumnDepth(PlayerCamp attacker) { return attacker == PlayerCamp::kEnemy ? -2.6f : 8; }
float RushDepth(PlayerCamp attacker) { return attacker == PlayerCamp::kEnemy ? -3 : 8; }

// One unit and the number to show on it. The unit may be empty, and such an entry is passed over
// when the hits are shown.
struct Hit {
    Ref<FieldCharacterController> unit;
    int damage;
};

// The particle is only positioned here, not tied to a unit, so it stays where it was put while the
// attacker runs on.
Ref<ParticleBase> PlaceParticle(const std::string& name, const Vec3& position) {
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
    particle->SetPosition(position);
    return particle;
}

}  // namespace

void FieldCharacterController::Attack(int targetFieldIndex, int attack) {
    // The attacker's model is told of the attack before the slot is looked up, so this happens
    // even when the slot turns out to be empty or the index names no slot.
    GetModel().Attack();
    const Ref<FieldController> slot = Field::GetFieldControllerFromFieldIndex(targetFieldIndex);
    if (!slot || !slot->IsSummon()) return;

    FieldCharacterModel& target = slot->GetFieldCharacter()->GetModel();
    target.Damage(attack);
    // A slayer destroys its target whatever `attack` was. The question about death comes after
    // this, so such a kill is counted even where the damage alone would have left the unit alive.
    if (IsSlayer()) target.SetDestruction();
    target.SetCauseOfDeath(FieldCharacterModel::CauseOfDeath::kAttak);
    if (target.GetPlayerCamp() != PlayerCamp::kEnemy) return;
    // The statistics take the whole of `attack`, not the soul that was lost: a blow of 7 against a
    // unit with 3 soul adds 7.
    BattleTotalityManager::Instance().AddGivenDamage(attack, false);
    if (target.IsDeath()) BattleTotalityManager::Instance().AddKillCount();
}

// Only stages the blow; Attack() applies it. PlayDamage redraws the soul from the model, so the
// damage must be in the model before the hits are shown. Each damage list runs parallel to its
// list of slots or units, and `at` throws std::out_of_range if it is shorter. With no range slots,
// attackDamageList needs one entry, for targetCharacter, and the around lists are not read.
void FieldCharacterController::PlayAttack(Ref<FieldCharacterController> targetCharacter,
                                          const std::vector<Ref<FieldController>>& attackRangeFieldList,
                                          const std::vector<int>& attackDamageList, SupportTarget3 aroundRange,
                                          const std::vector<Ref<FieldCharacterController>>& aroundDamageCharacterList,
                                          const std::vector<int>& aroundDamageList, Action callback) {
    const Vec3 target = targetCharacter->GetPosition();
    const bool hasRange = !attackRangeFieldList.empty();
    std::vector<Hit> hits;
    if (hasRange) {
        PlayRangeEffect(target);
        if (!aroundDamageCharacterList.empty()) PlayAroundEffect(target, aroundRange);
        for (size_t i = 0; i < attackRangeFieldList.size(); ++i) {
            hits.push_back({attackRangeFieldList[i]->GetFieldCharacter(), attackDamageList.at(i)});
        }
        for (size_t i = 0; i < aroundDamageCharacterList.size(); ++i) {
            hits.push_back({aroundDamageCharacterList[i], aroundDamageList.at(i)});
        }
    } else {
        hits.push_back({targetCharacter, attackDamageList.at(0)});
    }
    const Action showHits = [hits = std::move(hits), isSlay = IsSlayer()] {
        // This may run well into the motion, so each unit is checked here and not when the list
        // was built.
        for (const Hit& hit : hits) {
            if (hit.unit) hit.unit->PlayDamage(hit.damage, isSlay, true);
        }
    };

    // A slash is thrown from where the attacker stands, so no event of a motion would show its hits.
    const bool isSlash = hasRange && GetAttackRange() == AttackRange::kRow;
    if (isSlash) {
        showHits();
    } else {
        // The event actions are added before the motion starts below, so that none of its events
        // can fire without them.
        StageRunUp(target);
        _view->AddEventCallback(PieceEvent::kAttack, showHits);
    }
    _view->PlayAttack([callback = std::move(callback)](SceneObject) { Call(callback); },
                      GetPlayerCamp() == PlayerCamp::kEnemy, isSlash);
}

void FieldCharacterController::StageRunUp(const Vec3& target) {
    const Vec3 start = GetPosition();
    const float distance = MathUtils::MakeDistance(start.x, start.z, target.x, target.z);
    const float angle = MathUtils::MakeAngle(start.x, start.z, target.x, target.z);
    // The run ends kReach short on the line to the target: from a distance of 12 the attacker
    // covers 7.
    const Vec2 stop = MathUtils::MakeCirclePos({start.x, start.z}, distance - kReach, angle);
    // Turns the angle on the board into a turn of the piece. For the local side an angle of 90
    // gives 0 and one of 60 gives 30; for the opponent -90 gives 0.
    const float yaw = (GetPlayerCamp() == PlayerCamp::kEnemy ? -90 : 90) - angle;

    _view->AddEventCallback(PieceEvent::kAttackMoveStart, Action([this, start, stop, yaw] {
                                // `stop` is a point on the ground plane, so its y is the board's
                                // z. The height stays that of the start.
                                MoveTo({stop.x, start.y, stop.y}, kRunDuration);
                                RotateTo({0, yaw, 0}, kTurnDuration);
                            }));
    // `start` was captured by value before the run, so the unit returns to where it stood and not
    // to where it has got to.
    _view->AddEventCallback(PieceEvent::kAttackMoveReverse, Action([this, start] {
                                MoveTo(start, kRunDuration);
                                RotateTo(Vec3(0), kTurnBackDuration);
                            }));
}

void FieldCharacterController::PlayRangeEffect(const Vec3& target) const {
    const std::string name = GetModel().GetAttackRangeEffectName();
    if (name.empty()) return;

    Vec3 position = target;
    float yaw = GetPlayerCamp() == PlayerCamp::kEnemy ? 180 : 0;
    if (GetAttackRange() == AttackRange::kRow) {
        // A row effect spans the whole row, so it is centred on the board and keeps only the
        // target's depth.
        position.x = 0;
    } else if (GetAttackRange() == AttackRange::kLine) {
        position.z = ColumnDepth(GetPlayerCamp());
    } else {
        // Any other range starts at the attacker and points at the middle of the far side, at a
        // depth of 8 or -3. This yaw replaces the half turn set above for the opponent; it is not
        // added to it.
        position = GetPosition();
        yaw = 90 - MathUtils::MakeAngle(position.x, position.z, 0, RushDepth(GetPlayerCamp()));
    }
    const Ref<ParticleBase> particle = PlaceParticle(name, position);
    particle->SetRotate(particle->GetRotate() + Vec3(0, yaw, 0));
}

void FieldCharacterController::PlayAroundEffect(Vec3 target, SupportTarget3 aroundRange) const {
    if (aroundRange == SupportTarget3::kSideLine) {
        PlaceParticle("Battle/Effect/Sev/SlashLength", {target.x, target.y, ColumnDepth(GetPlayerCamp())});
    } else if (aroundRange == SupportTarget3::kSideRow) {
        PlaceParticle("Battle/Effect/Sev/SlashSide", target);
    }
}

void FieldCharacterController::PlayCounter(Ref<FieldCharacterController> targetCharacter, int attack, Action callback) {
    // A counter has no run-up, so the number appears at once and the continuation follows without
    // waiting for it to finish.
    targetCharacter->PlayDamage(attack, IsSlayer(), true);
    CallOnce(callback);
}

Ref<ParticleBase> FieldCharacterController::MakeParticle(const char* particleName) const {
    return PlaceParticle(particleName, GetPosition());
}

}  // namespace veltrune
