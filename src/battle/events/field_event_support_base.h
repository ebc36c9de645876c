#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/events/field_event_base.h"

namespace veltrune {

/// One support and the situation in which it runs. Slots are board indexes; -1 is none.
struct SupportProcArgs {
    SupportMasterValue::Ptr supportData;
    /// Where the support is used from.
    int supportFieldIndex = -1;
    int targetIndex = -1;
    PlayerCamp playerCamp = PlayerCamp::kMy;
    int selectedIndex = -1;
    /// Ends the event once everything has played. A handler that resolves several supports leaves it off, and calls
    /// `EventEnd` after the last.
    bool eventEndFlg = false;
    /// A trap, which now acts on the unit that stands on its slot.
    bool isFieldSupport = false;
    /// The unit, and the equipment, whose leaving ends what the support applies.
    int supportEndCharacterFieldIndex = -1;
    int supportEndEquipmentFieldIndex = -1;
    /// The unit that runs the follow-up support.
    int supportEndAddSupportCharacterFieldIndex = -1;
    bool isCombo = false;
    ClassAbility::Roulette::Result rouletteResult = ClassAbility::Roulette::Result::kNone;
};

/// The base of the handlers that resolve supports.
///
/// A support queues some of its effects as further events, and carries out the others as steps of the running event.
/// The event ends once its end has been asked for and the steps of all its supports have completed, in either order.
class FieldEventSupportBase : public FieldEventBase {
public:
    void ProcStart() override;
    /// Ends the event, or, while steps are under way, is called again when the last has completed.
    void EventEnd() override;

    /// The free slots of that slot's side in summon order, beginning at the slot and wrapping around.
    static std::vector<int> MakeAvailabeSummonFieldIndexList(int fieldIndex);
    /// Spends the charges and swaps in the released support, if the player can release this one.
    static bool TryUseChargingSupport(PlayerCamp playerCamp, SupportMasterValue::Ptr& supportData);
    /// Swaps in the appended support, if a unit near the target has the statuses that the row checks for.
    static void CheckTargetStatusAndAppendSupport(int targetIndex, SupportMasterValue::Ptr& supportData);
    static bool IsChargingSupportIncludedInCharge(uint32_t chargingSupportId);

protected:
    /// A bad row is logged as an error and does not keep the event from ending.
    void SupportProc(SupportProcArgs args);
    /// Keeps the event open until the callback that this returns has run `then`. Only its first call counts.
    Action BeginStep(Action then = nullptr);

private:
    /// What the steps of one support share. Its row is the working one, with the random amounts rolled.
    struct Resolution : SupportProcArgs {
        int fieldCategoryCount = 0;
        bool isChargingRelease = false;
    };
    using SlotWork = std::function<void(Ref<FieldController> slot, bool withCommonEffect)>;

    /// Whether the log keeps the support's entry even without a target or a soul change.
    bool IsLogging(const SupportMasterValue& supportData) const;
    void Resolve(SupportProcArgs args);
    void QueueCardEvents(const Resolution& support) const;
    void QueueBoardEvents(const Resolution& support);
    void RunTargetStep(const Resolution& support);
    /// A step that throws is logged and no longer waited for.
    void RunStep(const Action& step);

    // Targets
    void AddSupportToFieldCharacters(const Resolution& support);
    void AddSupportToHandCards(const Resolution& support, const std::vector<Ref<FieldCardController>>& cards);
    void AddSupportToFieldCharactersAndHandCards(const Resolution& support);
    void AddSupportToDeckCards(const Resolution& support);
    void PerformRepeatDamage(const Resolution& support);
    void ApplyToSlots(const Resolution& support, const FieldControllerList& slots, SlotWork work, Action completion);
    void ApplyToSlot(const Resolution& support, FieldController& slot, bool withCommonEffect);
    static void ApplyPlainlyToSlot(const Resolution& support, FieldController& slot, bool withCommonEffect);
    static bool TryCopyTheSoul(const Resolution& support, const FieldController& slot, bool withCommonEffect);
    void QueueSlotEvents(const Resolution& support, const FieldController& slot) const;
    /// For work that an effect calls later: its failure must not keep the effect from calling back.
    SlotWork Guarded(SlotWork work);
    static void BattleLogSetToBeforeAddSupport(const Resolution& support, PlayerCamp targetCamp, uint32_t cardID,
                                               int soul, bool isHand, int fieldIndex);
    static void BattleLogSetToBeforeAddSupport(const Resolution& support, const FieldCharacterController* unit);

    // Summons
    void PerformForSummon(const Resolution& support);
    void PerformForSummonFromDeck(const Resolution& support) const;
    void PerformForSummonFromHand(const Resolution& support) const;
    void TryRandomSummon(const Resolution& support) const;
    void TryPerformForSummonFromTrash(const Resolution& support) const;
    void UseSupportOnSummonedUnit(const Resolution& support, int fieldIndex, PlayerCamp camp, bool mainEvent) const;

    // Class abilities
    void PerformTrickSupport(uint32_t trickSupportId, const Resolution& support);
    void PerformTrickSupportRoutine(const TrickSupportMasterValue& trick, RouletteResult result, Resolution support);
    void EnqueueTrickSupportEvent(uint32_t supportId, Resolution support);
    static void PlayBoardOperationEffect(bool isAll, Action callback);
    static void PerformChargingSupport(uint32_t chargingSupportId, PlayerCamp playerCamp);

    int _processingCount = 0;
    bool _isEndRequested = false;
    bool _isLogging = true;
};

}  // namespace veltrune
