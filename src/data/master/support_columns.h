#pragma once

#include <cstdint>
#include <string>

#include "data/data_row.h"
#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune {

/// The columns that a support row and its tutorial replacement both have. An id of 0 means none, and the `Args`
/// columns hold "name:value" pairs joined by ",".
struct TutorialSupportMasterValueBase : RowFields {
    uint32_t _supportId = Column("support_id");

    // Targets
    SupportTarget1 _target1 = Column("target1");
    SupportTarget2 _target2 = Column("target2");
    SupportTarget3 _target3 = Column("target3");
    std::string _target3Args = Column("target3_args");
    CardKind _targetCardKind = Column("target_card_kind");  ///< Of hand and deck targets.
    CardClass _targetClass = Column("target_class");        ///< Of a random equipment.
    CardCategory _targetCategory = Column("target_category");
    bool _targetRangeMyself = Column("target_range_myself");  ///< The area includes the slot it is measured from.
    bool _targetAttackCharacter =
        Column("target_attack_character");  ///< Whole-side and random areas stay on that slot's side.
    uint32_t _targetCharacterId = Column("target_character_id");
    uint32_t _useFieldCheckId = Column("use_field_check_id");  ///< A category check that must count at least 1.

    // Duration and scale
    int32_t _enableTurn = Column("enable_turn");             ///< Negative: never expires.
    bool _countWithTurnEnd = Column("count_with_turn_end");  ///< Else turns are counted at their start.
    uint32_t _multiplyFieldCheckId =
        Column("multiply_field_check_id");  ///< Multiplies soul, heal, damage and slip damage.

    // Soul and damage
    int32_t _soul = Column("soul");
    std::string _soulOfRandom = Column("soul_of_random");  ///< "low:high"; replaces the soul.
    bool _isCopyTheSoul = Column("is_copy_the_soul");
    int32_t _assignSoul = Column("assign_soul");
    uint32_t _heal = Column("heal");
    bool _destruction = Column("destruction");
    uint32_t _damage = Column("damage");
    bool _soulDamage = Column("soul_damage");                  ///< The owner's soul is added to the damage.
    std::string _damageOfRandom = Column("damage_of_random");  ///< "low:high"; adds to the damage.
    int32_t _repeatDamageCnt = Column("repeat_damage_cnt");    ///< Rounds after the first.
    uint32_t _slipDamage = Column("slip_damage");

    // Statuses
    bool _protection = Column("protection");
    bool _hide = Column("hide");
    bool _sprint = Column("sprint");
    bool _bind = Column("bind");
    bool _charm = Column("charm");
    bool _unselectableWithSupport = Column("unselectable_with_support");
    bool _invincible = Column("invincible");
    uint32_t _defense = Column("defense");
    std::string _defenseArgs = Column("defense_args");  ///< count, after
    bool _doubleAttack = Column("double_attack");
    bool _silence = Column("silence");
    bool _slayer = Column("slayer");
    uint32_t _dignity = Column("dignity");
    AttackRange _attackRange = Column("attack_range");
    int32_t _attackRangeCnt = Column("attack_range_cnt");  ///< Negative: unlimited.

    // Hand and deck
    CardKind _searchCardKind = Column("search_card_kind");
    std::string _searchCardArgs = Column("search_card_args");  ///< rare, category, num, add
    SearchCardPostProcesses _searchCardPostProcess = Column("search_card_post_process");
    bool _randomDiscard = Column("random_discard");
    std::string _discardArgs = Column("discard_args");  ///< kind, num, after
    uint32_t _drawCnt = Column("draw_cnt");

    // Summons
    std::string _summonCardIds = Column("summon_card_ids");
    uint32_t _evolutionCardId = Column("evolution_card_id");
    uint32_t _handSummonCardId = Column("hand_summon_card_id");
    uint32_t _deckSummonCardId = Column("deck_summon_card_id");
    uint32_t _randomSummon = Column("random_summon");              ///< 1: from the hand; 2: from the deck.
    std::string _randomSummonArgs = Column("random_summon_args");  ///< soul, cond, category, num
    uint32_t _useSupportIdToSummonedUnit = Column("use_support_id_to_summoned_unit");

    // Collecting and equipment
    int32_t _collectCharacter = Column("collect_character");
    uint32_t _collectAddSupport = Column("collect_add_support");
    uint32_t _collectEndAddSupport = Column("collect_end_add_support");
    bool _collectEquipment = Column("collect_equipment");
    bool _copyEquipmentFromField = Column("copy_equipment_from_field");
    std::string _copyEquipmentArgs = Column("copy_equipment_args");  ///< rare, num
    uint32_t _cannotCopyEquipmentUseSupportId = Column("cannot_copy_equipment_use_support_id");
    AttachEquipmentFlags _attachEquipment = Column("attach_equipment");
    BreakEquipmentFlags _breakEquipment = Column("break_equipment");
    bool _supportEndWhenEquipmentBreak = Column("support_end_when_equipment_break");
    uint32_t _transformCardId = Column("transform_card_id");

    // Animation, conditions and further rows
    SupportEffectKind _supportEffectKind = Column("support_effect_kind");
    uint32_t _secondTargetSupportId = Column("second_target_support_id");
    SupportEndAddSupportTirgger _supportEndAddSupportTrigger = Column("support_end_add_support_trigger");
    uint32_t _supportEndAddSupportId = Column("support_end_add_support_id");
    SupportRunConditions _runConditions = Column("run_conditions");
    std::string _runConditionsArgs = Column("run_conditions_args");
    uint32_t _trickSupportId = Column("trick_support_id");
    uint32_t _appendCardEffectsId = Column("append_card_effects_id");
    uint32_t _chargingSupportId = Column("charging_support_id");
    uint32_t _statusCheckAppendId = Column("status_check_append_id");
};

struct SupportMasterValueBase : TutorialSupportMasterValueBase {
    /// Taken from a trash entry, the support applies once for each time that card went to the trash.
    bool _isMultiplyFromToTrashCount = Column("is_multiply_from_to_trash_count");
};

}  // namespace veltrune
