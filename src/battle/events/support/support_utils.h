#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/events/support/support_args.h"
#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "framework/game_utils.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"
#include "shared/support_define.h"

namespace veltrune {

class CardMasterValue;
class EquipmentMasterValue;
class Field;
class FieldCardController;
class FieldController;
class SupportMasterValue;

using FieldList = std::vector<Ref<Field>>;
using FieldControllerList = std::vector<Ref<FieldController>>;

/// Where a support can act. Random areas draw from the battle's generator, so a caller that only previews targets
/// either asks for no randoms or restores the generator. Malformed argument texts throw.
namespace SupportUtils {

/// Keeps `count` of the targets. Draws nothing when there is nothing to cut.
template <class T>
void CutAtRandom(std::vector<T>& targets, int count) {
    if (count >= std::ssize(targets)) return;
    GameUtils::Shuffle(targets);
    targets.resize(std::max(count, 0));
}

/// The sides that a target names, seen from the player on turn. `kAll` gives the local side first.
FieldList GetTargetField(SupportTarget1 target);
FieldList GetTargetField(const SupportMasterValue& support);
FieldList GetTargetField(const EquipmentMasterValue& equipment);
FieldList GetTargetField(const CardMasterValue& card);
FieldList GetTargetField(const FieldCardController& card);
/// The camps that a target names, seen from `playerCamp`, which `kAll` gives first.
std::vector<PlayerCamp> GetTargetCamps(SupportTarget1 target, PlayerCamp playerCamp);

/// The slots that a support acts on, measured from `selectedField`. None when that is null.
FieldControllerList GetTargetFieldRange(Ref<FieldController> selectedField, const SupportMasterValue& support,
                                        PlayerCamp playerCamp, bool getRandom);
FieldControllerList GetTargetFieldRange(Ref<FieldController> selectedField, const FieldCardController& card,
                                        bool isCombo);
/// The support's area on each of the sides, before its filters.
FieldControllerList GetFieldControllersWithTarget3(const SupportMasterValue& support, const FieldList& fields,
                                                   Ref<FieldController> selectedField, bool getRandom);
std::vector<Ref<FieldCardController>> GetTargetHandRange(PlayerCamp playerCamp, const SupportMasterValue& support);
/// Whether a hand card is of the kind given, and of the support's category and effect.
bool IsHandTarget(const FieldCardController& card, CardKind kind, const SupportMasterValue& support);
/// Positions in that player's deck.
std::vector<size_t> GetTargetDeckRange(PlayerCamp playerCamp, const SupportMasterValue& support);

/// Whether the support's category check counts a unit and its search would find a card.
bool AvailableUseSupport(const SupportMasterValue& support, PlayerCamp playerCamp);
/// The slot that a unit's support aims at; -1 for an area that cannot aim.
int GetCharacterSupportTargetFieldIndex(uint32_t supportId, int characterFieldIndex, int targetFieldIndex);

struct SoulChange {
    int add = 0;
    int heal = 0;
    int damage = 0;  ///< Slip damage included.

    int Net() const { return add + heal - damage; }
};
/// `support` may be null.
SoulChange TryExeAddSupportSoul(const SupportMasterValue* support, PlayerCamp playerCamp, int soulDamage);
/// The change that the battle log shows, which leaves out the slip damage still to come.
int TryExeAddSupportSoulForLog(const SupportMasterValue& support, PlayerCamp playerCamp, int soulDamage);

/// Where the effect of an attack on `position`, which is on the side `playerCamp`, is shown.
Vec3 ConvertAttackRangeParticlePosition(Vec3 position, AttackRange range, PlayerCamp playerCamp);

/// A support's run condition.
class SupportRunConditions {
public:
    SupportRunConditions(PHPDefine::SupportRunConditions id, std::string_view args);
    explicit SupportRunConditions(const SupportMasterValue& support);

    /// The unit on `fieldIndex` is the one that acts, and is left out of any count.
    bool CanRunnable(PlayerCamp playerCamp, int fieldIndex) const;

private:
    bool ExistsFieldUnitSoul(PlayerCamp playerCamp, int fieldIndex) const;

    PHPDefine::SupportRunConditions _id;
    SupportArgs _args;
};

}  // namespace SupportUtils
}  // namespace veltrune
