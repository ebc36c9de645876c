/*
 * Plain data records that mirror the live battle objects and are stored as JSON. Each struct hands
 * its fields to VELTRUNE_RECORD, and larger records hold smaller ones by value, which is why the
 * small ones are declared first. A board slot, for example, nests as slot, model, character, and
 * then the character's supports and equipment. The field defaults describe a record that has not
 * been filled in yet.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/snapshot/record.h"
#include "data/master/support_master.h"
#include "engine/core/random.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

// The records from which an interrupted battle is rebuilt. Field names are the keys in the files: do not rename them.

namespace veltrune {

// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace of RandomState. BattleSceneManagerSnapshot relies on them for its own state field.
void to_json(Json& json, const RandomState& state);
/// Throws unless all four words are there.
void from_json(const Json& json, RandomState& state);
/// The form in which a generator state is stored and sent to the other player.
std::string RandomStateToText(const RandomState& state);
// Empty when the text is not JSON or lacks one of the words; from_json's exception does not reach
// the caller.
std::optional<RandomState> RandomStateFromText(std::string_view text);

// One support effect in force, with its master values copied into the record beside the counters
// that change during play.
struct SupportModelSnapshot {
    SupportMasterValueSnapshot _masterValue;
    int32_t _turn = 0;
    int32_t _attackRangeUseCnt = 0;
    bool _hide = false;
    bool _sprint = false;
    int32_t _defenseCount = -1;
    int32_t _fieldCategoryCnt = 0;
    // Starts at -1, as the next field does, so that an unset index differs from 0, the value at
    // which slot indices start out.
    int32_t _supportEndTriggerFieldIndex = -1;
    int32_t _supportEndTriggerEquipmentFieldIndex = -1;
    uint32_t _usingCardID = 0;
    /// The caster's side. Without it the effect belongs to the side that carries it.
    std::optional<PlayerCamp> _playerCamp;
    bool _isDisabledSoul = false;

    VELTRUNE_RECORD(SupportModelSnapshot, _masterValue, _turn, _attackRangeUseCnt, _hide, _sprint, _defenseCount,
                    _fieldCategoryCnt, _supportEndTriggerFieldIndex, _supportEndTriggerEquipmentFieldIndex,
                    _usingCardID, _playerCamp, _isDisabledSoul);
};

// Used in two places: for the effects on a character and for those on the slot itself.
struct SupportControllerSnapshot {
    std::vector<SupportModelSnapshot> _list;

    VELTRUNE_RECORD(SupportControllerSnapshot, _list);
};

// One piece of equipment attached to a character, which keeps its own silenced state apart from
// its bearer's.
struct FieldEquipmentModelSnapshot {
    uint32_t _cardId = 0;
    bool _isCombo = false;
    bool _isSilenced = false;

    VELTRUNE_RECORD(FieldEquipmentModelSnapshot, _cardId, _isCombo, _isSilenced);
};

// The unit in a slot. Its soul is kept in separate parts (base, added, damage, sacrificed and
// dignity) and not as one total, so a rebuilt unit still knows where its current value comes from.
struct FieldCharacterModelSnapshot {
    uint32_t _cardId = 0;  ///< 0: the slot is free.
    SupportControllerSnapshot _support;
    std::vector<FieldEquipmentModelSnapshot> _equipmentList;
    int32_t _state = 0;
    // The index and camp are repeated from the enclosing slot record. Replacing a slot's earlier
    // record compares the outer pair, not this one.
    int32_t _fieldIndex = 0;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    bool _isCombo = false;
    bool _isEvolutionCharacter = false;
    int32_t _toTrashCount = 0;
    int32_t _baseSoul = 0;
    int32_t _addedSoul = 0;
    int32_t _damage = 0;
    // Held in 16 bits, unlike the soul figures around it, so it cannot go above 32767.
    int16_t _sacrificedSoul = 0;
    int32_t _dignitySoul = 0;
    bool _protection = false;
    bool _hide = false;
    bool _sprint = false;
    bool _doubleAttack = false;
    int32_t _attackCnt = 0;
    bool _slayer = false;
    bool _bind = false;
    bool _destruction = false;
    int32_t _dignity = 0;

    VELTRUNE_RECORD(FieldCharacterModelSnapshot, _cardId, _support, _equipmentList, _state, _fieldIndex, _playerCamp,
                    _isCombo, _isEvolutionCharacter, _toTrashCount, _baseSoul, _addedSoul, _damage, _sacrificedSoul,
                    _dignitySoul, _protection, _hide, _sprint, _doubleAttack, _attackCnt, _slayer, _bind, _destruction,
                    _dignity);
};

struct FieldCharacterControllerSnapshot {
    FieldCharacterModelSnapshot _model;

    VELTRUNE_RECORD(FieldCharacterControllerSnapshot, _model);
};

// The support here belongs to the slot and is separate from the one inside the character, so it
// can exist while the slot is free.
struct FieldModelSnapshot {
    FieldCharacterControllerSnapshot _character;
    SupportControllerSnapshot _support;

    VELTRUNE_RECORD(FieldModelSnapshot, _character, _support);
};

// Camp and index together identify the slot, and BattleSnapshotManager keeps one record for each
// such pair.
struct FieldControllerSnapshot {
    int32_t _fieldIndex = 0;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    FieldModelSnapshot _model;

    VELTRUNE_RECORD(FieldControllerSnapshot, _fieldIndex, _playerCamp, _model);
};

struct FieldCardModelSnapshot {
    uint32_t _cardId = 0;
    PlayerCamp _playerCamp = PlayerCamp::kMy;

    VELTRUNE_RECORD(FieldCardModelSnapshot, _cardId, _playerCamp);
};

// Holds the support's master values and an end index, without the turn and use counters that
// SupportModelSnapshot has.
struct HandSupportModelSnapshop {
    SupportMasterValueSnapshot _supportData;
    int32_t _supportEndFieldIndex = -1;

    VELTRUNE_RECORD(HandSupportModelSnapshop, _supportData, _supportEndFieldIndex);
};

// A card together with the supports applied to it, as opposed to FieldCharacterModelSnapshot,
// which describes a unit in a slot.
struct FieldCardControllerSnapshot {
    FieldCardModelSnapshot _model;
    std::vector<HandSupportModelSnapshop> _support;
    int32_t _toTrashCount = 0;

    VELTRUNE_RECORD(FieldCardControllerSnapshot, _model, _support, _toTrashCount);
};

struct DeckAddSupportSnapshot {
    std::vector<SupportMasterValueSnapshot> _addSupports;

    VELTRUNE_RECORD(DeckAddSupportSnapshot, _addSupports);
};

// These fields have no leading underscore, and neither do their keys in the file.
struct PlayerTrashMemento {
    uint32_t cardId = 0;
    uint32_t supportId = 0;
    int32_t toTrashCount = 0;

    VELTRUNE_RECORD(PlayerTrashMemento, cardId, supportId, toTrashCount);
};

struct PlayerTrashSnapshot {
    std::vector<PlayerTrashMemento> mementoes;

    VELTRUNE_RECORD(PlayerTrashSnapshot, mementoes);
};

// The state of the battle as a whole. Most fields come from the battle manager, but
// _stackEquipments and _myEvolutionFlg are filled in by BattleSnapshotManager right after the
// capture.
struct BattleManagerSnapshot {
    uint32_t _userOwnId = 0;
    uint32_t _enemyOwnId = 0;
    BattleKind _battleKind{};
    // Scene state and enemy type are stored as bare numbers, so the enumerations behind them must
    // keep their values for old saves to read correctly.
    int32_t _sceneState = 0;
    int32_t _enemyType = 0;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    PlayerCamp _firstPlayerCamp = PlayerCamp::kMy;
    int32_t _turnCnt = 0;
    SingleDifficult _difficult = SingleDifficult::kEasy;
    /// The cards of broken equipment that waits to be attached again; it belongs to neither player.
    std::vector<uint32_t> _stackEquipments;
    /// The local player has not evolved a unit in this turn.
    bool _myEvolutionFlg = true;

    VELTRUNE_RECORD(BattleManagerSnapshot, _userOwnId, _enemyOwnId, _battleKind, _sceneState, _enemyType, _playerCamp,
                    _firstPlayerCamp, _turnCnt, _difficult, _myEvolutionFlg, _stackEquipments);
};

/// The set-up of the battle, written once.
struct BattleSceneManagerSnapshot {
    int32_t _randomSeed = 0;
    // The state when the scene was captured. Ordinary saves skip this record, so the generator's
    // later progress goes into the file of RandomStateSnapshotFile.
    RandomState _randomState;
    uint32_t _chapterId = 0;
    std::vector<uint32_t> _myCardIds;
    uint32_t _mySkinId = 100;
    uint32_t _mySleeveId = 0;
    uint32_t _myMatId = 0;
    std::string _myName;
    std::vector<uint32_t> _enemyCardIds;
    uint32_t _enemyRankId = 0;
    uint32_t _enemyWinCnt = 0;
    uint32_t _enemySkinId = 0;
    uint32_t _enemySleeveId = 0;
    uint32_t _enemyMatId = 0;
    std::string _enemyName;
    CardClass _backgroundClass = CardClass::kCommon;
    uint32_t _eventId = 0;

    VELTRUNE_RECORD(BattleSceneManagerSnapshot, _randomSeed, _randomState, _chapterId, _myCardIds, _mySkinId,
                    _mySleeveId, _myMatId, _myName, _enemyCardIds, _enemyRankId, _enemyWinCnt, _enemySkinId,
                    _enemySleeveId, _enemyMatId, _enemyName, _backgroundClass, _eventId);
};

// One card named in a log entry, with its soul at that time, so the log can be shown again without
// the card still being in play.
struct BattleLogTargetValueSnapshot {
    int32_t _side = 0;
    PlayerCamp _camp = PlayerCamp::kMy;
    uint32_t _cardId = 0;
    int32_t _nowSoul = 0;
    int32_t _variableSoul = 0;
    bool _isHand = false;
    bool _isChangedSoul = false;

    VELTRUNE_RECORD(BattleLogTargetValueSnapshot, _side, _camp, _cardId, _nowSoul, _variableSoul, _isHand,
                    _isChangedSoul);
};

struct BattleLogValueSnapshot {
    int32_t _kind = 0;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    int32_t _mySoul = 0;
    int32_t _enemySoul = 0;
    // Empty for an entry that has no source card, while the targets are a list that may hold none
    // or several.
    std::optional<BattleLogTargetValueSnapshot> _fromCard;
    std::vector<BattleLogTargetValueSnapshot> _toCard;
    bool _isCombo = false;
    int32_t _eventKind = 0;

    VELTRUNE_RECORD(BattleLogValueSnapshot, _kind, _playerCamp, _mySoul, _enemySoul, _fromCard, _toCard, _isCombo,
                    _eventKind);
};

}  // namespace veltrune
