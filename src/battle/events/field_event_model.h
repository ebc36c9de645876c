/*
 * Describes a rule action as plain data, so that it can wait in a queue and be carried out later
 * by a handler chosen by its kind. One base class holds the fields that kinds share, and derived
 * records add what a single kind needs; a handler reaches those through As. A record is filled
 * first, then copied into the queue, and from there it is shared as const, so later changes to the
 * caller's object have no effect on the event. Answers from the player go back through the
 * callbacks that the record carries.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/events/support/support_model.h"
#include "battle/model/roulette.h"
#include "data/master/card_master.h"
#include "data/master/support_rule_masters.h"
#include "engine/base/action.h"
#include "engine/core/ref.h"
#include "shared/player_camp.h"
#include "sound/sound_define.h"

namespace veltrune {

// Forward declarations are enough, since this header only passes Ref handles around and never
// looks inside the controllers.
class FieldCardController;
class FieldController;

using FieldControllerList = std::vector<Ref<FieldController>>;
using SupportMasterList = std::vector<SupportMasterValue::Ptr>;

/// One rule action, waiting in the queue for the handler of its kind. Slots are board indexes; -1 is none.
class FieldEventModel {
public:
    // The values serve as array indexes: the manager's handlers and start counters and the table
    // in KindName all rely on them. Adding or moving a kind means changing that table in the same
    // way.
    enum class Kind {
        kSummon,
        kSupport,
        kEquipment,
        kUseCard,  ///< A play that arrives as a record: the opponent's, or a replayed one.
        kAttack,
        kEnemyAttack,
        kDraw,
        kCollectCharacter,
        kCollectEquipment,
        kCopyEquipmentFromField,
        kCharacterSupport,
        kCharacterSupportMultiSelect,
        kRandomSummon,
        kRandomEquipment,
        kSearchCard,
        kDiscard,
        kCardTransform,
        kSelect,
        kFieldCharacterSelect,
        kFieldToHand,
        kEvolution,
        kEnemyEvolution,
        kBreakEquipment,
        kTrick,
        kTrap,
        kSacrifice,
        kDignity,
    };
    // Derived from the last kind: kDignity is 26, so the count is 27. A kind added behind kDignity
    // would not be counted, and its index would fall outside the arrays; add it before, or change
    // this line.
    static constexpr int kKindCount = static_cast<int>(Kind::kDignity) + 1;

    using Ptr = std::shared_ptr<const FieldEventModel>;
    using FieldCallback = std::function<void(Ref<FieldController>)>;
    using FieldsCallback = std::function<void(const FieldControllerList&)>;
    using CardCallback = std::function<void(Ref<FieldCardController>)>;

    FieldEventModel() = default;
    // The manager queues a record by copying it as its own static type. Pass a derived record as
    // that type, because a copy made through the base would lose the derived fields.
    FieldEventModel(const FieldEventModel&) = default;
    // Being virtual also makes the class polymorphic, without which the dynamic_cast in As would
    // not compile.
    virtual ~FieldEventModel() = default;

    static std::string_view KindName(Kind kind);
    /// A support card outside the card table, by which a record carries a bare support.
    static CardMasterValue::Ptr MakeStubCard(uint32_t supportId, uint32_t cardId = 0);

    /// Null when the record is of another class.
    template <class T>
    const T* As() const {
        // The check is on the C++ class and not on _kind. A plain base record gives null for a
        // derived class, even if its kind is the matching one.
        return dynamic_cast<const T*>(this);
    }

    Kind GetEventKind() const { return _kind; }
    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    int GetFieldIndex() const { return _fieldIndex; }
    // The getters that return references point into the record, so hold its Ptr for as long as the
    // result is used.
    const std::vector<int>& GetFieldIndexList() const { return _fieldIndexList; }
    const FieldControllerList& GetFieldList() const { return _fieldList; }
    int GetEffectFieldIndex() const { return _effectFieldIndex; }
    int GetTargetFieldIndex() const { return _targetFieldIndex; }
    int GetSecondTargetFieldIndex() const { return _secondTargetFieldIndex; }
    int GetTargetSelectIndex() const { return _targetSelectIndex; }
    int GetSupportEndEquipmentFieldIndex() const { return _supportEndEquipmentFieldIndex; }
    const CardMasterValue::Ptr& GetCardMaster() const { return _cardMaster; }
    const CardMasterValue::Ptr& GetSecondCardMaster() const { return _secondCardMaster; }
    int GetHandIndex() const { return _handIndex; }
    int GetDrawCnt() const { return _drawCnt; }
    const std::vector<uint32_t>& GetSelectCardIds() const { return _selectCardIds; }
    const std::vector<bool>& GetAvailableCards() const { return _availableCards; }
    Ref<FieldCardController> GetOriginalCard() const { return _originalCard; }
    bool IsCombo() const { return _isCombo; }
    bool IsUseSupport() const { return _useSupport; }
    bool IsHand() const { return _isHand; }
    bool IsMultiSelect() const { return _isMultiSelect; }
    bool IsFromDeck() const { return _isFromDeck; }
    bool IsFromHandSupport() const { return _isFromHandSupport; }
    bool IsSummonedFromTrash() const { return _isSummonedFromTrash; }
    bool IsVoicePlay() const { return _isVoicePlay; }
    const SupportMasterList& GetTransferSupports() const { return _transferSupports; }
    const std::optional<SupportTransferModel>& GetSupportTransferData() const { return _supportTransferData; }
    int GetSupportUpperNum() const { return _supportUpperNum; }
    const std::string& GetCopyEquipmentArgs() const { return _copyEquipmentArgs; }
    uint32_t GetCannotCopyEquipmentUseSupportId() const { return _cannotCopyEquipmentUseSupportId; }

    /// The card that the battle log names as the source.
    uint32_t CardIDUsingSupport() const { return _cardIdUsingSupport; }
    /// 0 stands for the unit on the record's slot, if there is one.
    void SetUsingCardID(uint32_t usingCardId);
    CharacterTrigger TriggerUsingSupport() const { return _triggerUsingSupport; }
    // The setters from here on belong before the record is queued: the queue keeps a const copy,
    // which they can no longer reach.
    void SetTriggerUsingSupport(CharacterTrigger trigger) { _triggerUsingSupport = trigger; }
    ClassAbility::Roulette::Result RouletteResult() const { return _rouletteResult; }
    void SetRouletteResult(ClassAbility::Roulette::Result result) { _rouletteResult = result; }
    bool IsChargingRelease() const { return _isChargingRelease; }
    void SetIsChargingRelease(bool isChargingRelease) { _isChargingRelease = isChargingRelease; }
    void SetSelectSound(SoundEffectDefine sound) { _selectSound = sound; }

    /// Also plays the selection sound.
    void CallbackField(Ref<FieldController> field) const;
    // Plays no sound, unlike the callback for a single slot.
    void CallbackFields(const FieldControllerList& fields) const { Call(_callbackFields, fields); }
    void CallbackCardSelect(Ref<FieldCardController> useCard) const { Call(_callbackCardSelect, useCard); }
    /// Then calls the cancel callback.
    void CallbackErrorField(Ref<FieldController> field) const;
    void CancelCallback() const { Call(_cancelCallback); }

protected:
    // The manager's enqueue operations fill the plain records.
    friend class FieldEventManager;

    // Protected, so that outside code makes a record with a kind through a derived class or
    // through the manager.
    explicit FieldEventModel(Kind kind) : _kind(kind) {}

    // A default-constructed record counts as a summon until its kind is set.
    Kind _kind = Kind::kSummon;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    // Starts at -1, so a record that never got a slot can be told from one on slot 0.
    int _fieldIndex = -1;
    std::vector<int> _fieldIndexList;
    FieldControllerList _fieldList;
    int _effectFieldIndex = 0;
    // The target slots start at 0 and not at -1. Zero is a board index too, so a handler cannot
    // tell from the value alone that no target was given.
    int _targetFieldIndex = 0;
    int _secondTargetFieldIndex = 0;
    int _targetSelectIndex = 0;
    int _supportEndEquipmentFieldIndex = -1;
    CardMasterValue::Ptr _cardMaster;
    CardMasterValue::Ptr _secondCardMaster;
    int _handIndex = 0;
    int _drawCnt = 0;
    std::vector<uint32_t> _selectCardIds;
    std::vector<bool> _availableCards;
    Ref<FieldCardController> _originalCard;
    bool _isCombo = false;
    // The one flag that starts as true; a record has to switch the support off explicitly.
    bool _useSupport = true;
    bool _isHand = false;
    bool _isMultiSelect = false;
    bool _isFromDeck = false;
    bool _isFromHandSupport = false;
    bool _isSummonedFromTrash = false;
    bool _isVoicePlay = false;
    SupportMasterList _transferSupports;
    // Empty when nothing is transferred, so test it before reading the value.
    std::optional<SupportTransferModel> _supportTransferData;
    int _supportUpperNum = 0;
    std::string _copyEquipmentArgs;
    uint32_t _cannotCopyEquipmentUseSupportId = 0;
    uint32_t _cardIdUsingSupport = 0;
    CharacterTrigger _triggerUsingSupport = CharacterTrigger::kNone;
    ClassAbility::Roulette::Result _rouletteResult = ClassAbility::Roulette::Result::kNone;
    bool _isChargingRelease = false;
    SoundEffectDefine _selectSound = SoundEffectDefine::kCardEffectSelect;
    // Callbacks are copied with the record and run when the event is handled, which can be long
    // after the enqueuing function has returned. They must not capture its local variables by
    // reference.
    FieldCallback _callbackField;
    FieldsCallback _callbackFields;
    CardCallback _callbackCardSelect;
    FieldCallback _callbackErrorField;
    Action _cancelCallback;
};

// A unit's support, carried as a stub card. The two public fields are not constructor arguments;
// whoever needs the forced form sets them before the record is queued.
struct CharacterSupportModel : FieldEventModel {
    CharacterSupportModel(int fieldIndex, int targetFieldIndex, uint32_t cardId, uint32_t supportId, int selectedIndex,
                          bool isCombo, int upperNum);

    /// The support runs even if the unit has gone by then, and the log shows it with `Soul`.
    bool ForceUseSupport = false;
    int Soul = 0;
};

// A request to choose a slot on the board. The setters are used between construction and queuing,
// and each replaces the callback that was set before.
struct FieldCharacterSelectEventModel : FieldEventModel {
    explicit FieldCharacterSelectEventModel(CardMasterValue::Ptr cardMasterValue);
    explicit FieldCharacterSelectEventModel(uint32_t supportId);

    void SetSelectedCallback(FieldCallback callback) { _callbackField = std::move(callback); }
    void SetSelectedErrorCallback(FieldCallback callback) { _callbackErrorField = std::move(callback); }
    void SetCancelCallback(Action callback) { _cancelCallback = std::move(callback); }
    void TurnOnIsCombo() { _isCombo = true; }
};

// Keeps its id private and offers the table entry instead, so readers do not depend on how the
// trick is looked up.
class TrickEventModel : public FieldEventModel {
public:
    TrickEventModel(PlayerCamp playerCamp, uint32_t trickSupportId);
    TrickSupportMasterValue::Ptr GetTrickSupportMasterValue() const;

private:
    uint32_t _trickSupportId;
};

struct TrapEventModel : FieldEventModel {
    explicit TrapEventModel(int fieldIndex, float delaySec = 0);

    float DelaySec;
};

// The field CardKind has the same name as its type, so inside this struct the type has to be
// written with its namespace.
struct SearchCardEventModel : FieldEventModel {
    SearchCardEventModel(PlayerCamp playerCamp, PHPDefine::CardKind cardKind, std::string searchArgs);

    PHPDefine::CardKind CardKind;
    std::string SearchArgs;
    // Drawing is the default; a search that should end otherwise must change this before it is
    // queued.
    SearchCardPostProcesses PostProcess = SearchCardPostProcesses::kDraw;
};

struct DiscardEventModel : FieldEventModel {
    DiscardEventModel(PlayerCamp playerCamp, std::vector<PlayerCamp> targetCamps, std::string discardArgs);

    // Held apart from the record's own camp, and as a list, so one event can cover both sides.
    std::vector<PlayerCamp> TargetCamps;
    std::string DiscardArgs;
};

struct BreakEquipmentEventModel : FieldEventModel {
    explicit BreakEquipmentEventModel(int fieldIndex);

    // With the default kNone the two fields below keep their initial values unless the caller
    // fills them.
    BreakEquipmentFlags ModeFlag = BreakEquipmentFlags::kNone;
    /// For `kBrokeAndGiveSoul`: the slot of the unit that receives, and a private copy of the support.
    int SupportFieldIndex = 0;
    // Null until set.
    SupportMasterValue::Ptr SupportData;
};

/// Its slot is the sender's.
struct SacrificeEventModel : FieldEventModel {
    SacrificeEventModel(uint32_t sacrificeSupportId, int senderFieldIx, int targetFieldIx, bool isChargingRelease);

    uint32_t SacrificeSupportId;
};

// Adds no data of its own; the separate type fixes the kind and makes the slot a required
// argument.
struct DignityEventModel : FieldEventModel {
    explicit DignityEventModel(int fieldIndex);
};

// The number of cards is stored in the base field _drawCnt without a range check.
struct DrawEventModel : FieldEventModel {
    DrawEventModel(PlayerCamp playerCamp, int drawCnt);

    /// Added to every card that is drawn.
    uint32_t AfterAddSupportId = 0;
};

// Built in two steps: the constructor sets camp, card and hand index, then one of the Init methods
// sets the slots. Without the second step the slot stays -1 and the target stays 0.
struct UseCardEventModel : FieldEventModel {
    UseCardEventModel(PlayerCamp player, uint32_t cardId, int handIndex);
    void InitForSummon(int fieldIndex, int selectedIndex, int selectedFieldIndex, int secondSelectedFieldIndex);
    void InitForSupport(int fieldIndex, int targetSelectedIndex, int secondTargetFieldIndex);

    // Not set by the constructor or the Init methods, so it stays 0 unless the caller assigns it.
    uint32_t TrickSupportId = 0;
};

}  // namespace veltrune
