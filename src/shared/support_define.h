#pragma once

/// The vocabulary of unit abilities and supports. The numbers are stored in master rows, so none may change.
namespace veltrune::inline PHPDefine {

/// The moment at which a support of a unit, of its equipment or of an appended effect runs.
enum class CharacterTrigger {
    kNone = 0,
    kAttack = 1,
    kKill = 2,
    kDamageBefore = 3,  ///< No rule fires it.
    kDamageAfter = 4,   ///< Even when the damage killed the unit.
    kDamageAfterIfAlive = 5,
    kDeath = 6,
    kSummonTargetMine = 7,   ///< Debut support aimed at the unit itself.
    kSummonTargetOther = 8,  ///< Debut support aimed at a target chosen when the card is played.
    kCombo = 9,
    kComboHand = 10,
    kEquipment = 11,
    kEvolution = 12,  ///< Its support names the card that the unit evolves into.
    kDignity = 13,    ///< No rule fires it: dignity has an event of its own.
    kEquipmentBreak = 14,
    kMyTurnEnd = 15,
    kEnemyTurnEnd = 16,
    kMyUnitSummon = 17,
    kEnemyUnitSummon = 18,
    kMyUnitAttack = 19,
    kEnemyUnitAttack = 20,
    kMyUnitDeath = 21,
    kEnemyUnitDeath = 22,
    kBattle = 23,    ///< On attacker and defender, applied at once.
    kSummoned = 24,  ///< Inside the summon event, however the unit arrived.
    kTrick = 25,
    kBattled = 26,
    kAttackAndToAround = 27,
    kEquipmentForCollection = 28,  ///< As `kEquipment`, and ends when the equipment is removed.
    kCharged = 29,
    kChargingReleased = 30,
    kPlayedUnitCard = 31,
    kEnteredTrash = 32,  ///< Kept with the trash entry until the card is summoned from there.
    kEvolutionTargetMine = 33,
    kEvolutionTargetOther = 34,
    kEvolutionAnotherUnit = 35,
    kSummonTargetCharm = 36,
    kBattleAndToMe = 37,
    kSummonedForHandSupport = 38,  ///< After `kSummoned`, once the unit has the supports it carried in the hand.
};

/// `kRemove`: what an ability granted ends when the granting unit leaves its slot.
enum class CharacterEndTrigger { kNone = 0, kRemove = 1 };
/// `kSlipDamage`: the unit plays its support motion before its supports start.
enum class CharacterSupportMotionKind { kDefault = 0, kSlipDamage = 1 };
enum class AttackRange { kSingle = 0, kRow = 1, kLine = 2, kAll = 3, kFrontRow = 4, kBackRow = 5 };
enum class BadStatus { kSlip = 1 };

/// The side of the targets, seen from the acting player.
enum class SupportTarget1 { kNone = 0, kMy = 1, kEnemy = 2, kAll = 3 };

/// What a support acts on.
enum class SupportTarget2 {
    kNone = 0,
    kCharacter = 1,
    kField = 2,  ///< The slot itself, as a trap.
    kHand = 3,
    kCharacterInHandAndField = 4,
    kTrigger = 5,                 ///< The unit or slot that caused the trigger.
    kCharacterIncludeAfters = 6,  ///< Standing: also the units that enter later.
    kSpace = 7,                   ///< Empty slots.
    kCharacterOnEquipment = 8,
    kCardsInDeck = 9,
    kHandIncludeAfters = 10,  ///< Standing: also the cards that enter the hand later.
};

/// The area of the targets around the selected slot.
enum class SupportTarget3 {
    kNone = 0,
    kSingle = 1,
    kRow = 2,
    kLine = 3,  ///< The slot and its column partner.
    kAll = 4,
    kSideRow = 5,   ///< The slot's neighbours in its row.
    kSideLine = 6,  ///< The slot's column partner.
    kSideBoth = 7,
    kFrontRow = 8,
    kBackRow = 9,
    kRandomInAll = 10,
    kRandomMultiple = 11,
    kUnitSoul = 12,  ///< Units whose soul compares with a border.
};

/// The common animation of a support.
enum class SupportEffectKind {
    kNone = 0,
    kCharacterUnique = 1,
    kHomingArrow = 2,
    kHomingArrow2 = 3,
    kHomingMagic = 4,
    kHomingMagic2 = 5,
    kHomingSlash = 6,
    kMagicDamage = 7,
    kDirectDamage = 8,
    kDirectDamageRud = 9,
    kFullUpAll = 10,
    kDebris = 11,  ///< Plays nothing.
    kArrowDamage = 12,
    kMagicAtkAll = 13,
    kBlowDamage = 14,
    kFireMagicDamage = 15,
    kIceMagicDamage = 16,
    kLightningMagicDamage = 17,
    kDarkMagicDamage = 18,
};

/// When a support's follow-up support runs.
enum class SupportEndAddSupportTirgger {
    kNone = 0,
    kAlive = 1,
    kAlwaysDelay = 2,  ///< After the events that already wait.
    kDead = 3,
    kAlwaysFast = 4,               ///< Ahead of the events that already wait.
    kWhenTargetIsUnitOrField = 5,  ///< In the same step, on the same targets.
    kWhenUseTargetData = 6,        ///< With the soul of the units that were hit.
};

enum class SupportRunConditions { kNone = 0, kExistsFieldUnitSoul = 1, kIfMyRouletteIsPremiumMode = 2 };
enum class AttachEquipmentFlags { kNone = 0, kRandomFromMaster = 1, kFromStack = 2 };
enum class BreakEquipmentFlags { kNone = 0, kBroke = 1, kBrokeToStack = 2, kBrokeAndGiveSoul = 3 };
/// What happens to a card found in the deck.
enum class SearchCardPostProcesses {
    kDraw = 0,
    kPlaceTrapRandomToMyselfField = 1,
    kPlaceTrapRandomToOpponentField = 2,
};

// Target filters: 0 accepts any unit, 1 requires the status, 2 requires its absence.
enum class SupportTargetStatusEquipModes { kNone = 0, kEquipped = 1, kNotEquipped = 2 };
enum class SupportTargetStatusCharmModes { kNone = 0, kCharmed = 1, kNotCharmed = 2 };
enum class SupportTargetStatusDignityModes { kNone = 0, kHaveDignity = 1, kNotHaveDignity = 2 };
enum class SupportTargetStatusEvolutionModes { kNone = 0, kEvolutioned = 1, kNotEvolutioned = 2 };
enum class SupportTargetStatusDamageModes { kNone = 0, kDamaged = 1, kNotDamaged = 2 };
enum class SupportTargetStatusAttackableModes { kNone = 0, kAttackable = 1, kNotAttackable = 2 };

}  // namespace veltrune::inline PHPDefine
