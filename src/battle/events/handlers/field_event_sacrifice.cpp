/*
 * Handles one sacrifice event in two stages. Proc looks up the row, takes units from the board,
 * hand or trash, adds up their soul and stores sender, gain and boost in _additionalData. Finish,
 * called back when the sacrifice animation ends, hands that soul to the sender's unit and ends the
 * event. With nothing gained Proc calls Finish itself, and the stored data is emptied on first
 * use, so a second call does nothing.
 */
#include "battle/events/handlers/field_event_sacrifice.h"

#include "battle/events/handlers/handler_utils.h"
#include "data/master/support_rule_masters.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventSacrifice> kSacrifice(FieldEventModel::Kind::kSacrifice);

[[noreturn]] void RejectRow(const SupportSacrificeMasterValue& row) {
    throw std::out_of_range(fmt::format("the source or range of sacrifice {} is out of range", row._supportId));
}

int RandomCount(const SupportSacrificeMasterValue& row) {
    if (row._rangeId != SupportTarget3::kRandomMultiple) RejectRow(row);
    return row._rangeArgs;
}

// A range other than the two tested here falls through to RandomCount, which throws unless it is
// kRandomMultiple. The result can hold a null or empty slot, for instance when SlotAt finds none
// for the target index, so the caller filters it.
FieldControllerList Victims(const SupportSacrificeMasterValue& row, FieldController& sender, int targetFieldIndex) {
    const Ref<Field> side = Field::GetField(sender.GetPlayerCamp());
    if (row._rangeId == SupportTarget3::kSingle) return {FieldEventBase::SlotAt(targetFieldIndex)};
    if (row._rangeId == SupportTarget3::kSideLine) return side->GetFieldSideLine(sender);
    return side->GetFieldRandomMultiple(RandomCount(row), sender.GetFieldIndex());
}

}  // namespace

bool FieldEventSacrifice::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<SacrificeEventModel>();
    const auto row =
        event ? SupportSacrificeMaster::Instance().FindSacrificeRecord(event->SacrificeSupportId) : nullptr;
    // A null event also gives a null row, so this one test covers both and event can be
    // dereferenced below.
    if (!row) return false;
    const Ref<FieldController> sender = SlotAt(event->GetFieldIndex());
    // The unit that asked may have left its slot by now. The event then counts as handled and ends
    // without taking anything.
    if (!sender || !sender->IsSummon()) {
        EventEnd();
        return true;
    }

    const PlayerCamp camp = sender->GetPlayerCamp();
    // Read before any unit is taken, so the boost comes from the board as it stood when the event
    // began.
    const int boost = Field::GetField(camp)->CalculateSacrificeBoost();
    BattleLogStart(false, RouletteResult::kNone, false, false, event->IsChargingRelease());
    BattleLogSetFrom(camp, event->CardIDUsingSupport());

    const Action finish = DuringThisEvent([this] { Finish(); });
    int gain = 0;
    switch (static_cast<SacrificeSources>(row->_sourceId)) {
        case SacrificeSources::kField:
            gain = SacrificeUnitFromField(*row, *sender, event->GetTargetFieldIndex(), finish);
            break;
        case SacrificeSources::kHand: gain = SacrificeUnitFromHand(*row, camp, finish); break;
        case SacrificeSources::kTrash: gain = SacrificeUnitFromTrash(*row, *sender, finish); break;
        default: RejectRow(*row);
    }
    // The gain is known once the source has been processed, so the data is stored here. The
    // animation callbacks must come later than this line, since Finish returns at once while
    // _additionalData is empty.
    _additionalData = {sender, gain, boost};
    if (gain < 1) Finish();
    return true;
}

int FieldEventSacrifice::SacrificeUnitFromField(const SupportSacrificeMasterValue& row, FieldController& sender,
                                                int targetFieldIndex, Action onEnd) {
    FieldControllerList slots = Victims(row, sender, targetFieldIndex);
    std::erase_if(slots, [](const FieldController* slot) { return !slot || !slot->IsSummon(); });
    int gain = 0;
    for (const Ref<FieldController>& slot : slots) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        // Soul is logged and counted before Sacrificed is called on the unit. A unit with 4 soul
        // is logged as -4.
        BattleLogSetTo(unit, -unit->GetNowSoul());
        gain += unit->CalculateSacrificeSoul();
        // The last victim alone carries the callback: with three units, the first two get null and
        // the third ends the event.
        unit->Sacrificed(slot == slots.back() ? onEnd : nullptr);
    }
    return gain;
}

int FieldEventSacrifice::SacrificeUnitFromHand(const SupportSacrificeMasterValue& row, PlayerCamp camp, Action onEnd) {
    // The cards left close the gaps of those taken once the last of them has gone.
    Action relayOut = [camp, onEnd = std::move(onEnd)] {
        // The player is fetched anew when the callback runs and may be gone. onEnd is called
        // either way, so the event still ends.
        if (const Ref<PlayerData> player = PlayerData::GetPlayerData(camp)) player->HandAlign();
        Call(onEnd);
    };
    const PlayerData::Sacrifice taken =
        PlayerOf(camp).SacrificeRandomUnitFromHand(RandomCount(row), std::move(relayOut));
    for (const Ref<FieldCardController>& card : taken.targetCards) BattleLogSetTo(card);
    return taken.total;
}

int FieldEventSacrifice::SacrificeUnitFromTrash(const SupportSacrificeMasterValue& row, FieldController& sender,
                                                Action onEnd) {
    const PlayerCamp camp = sender.GetPlayerCamp();
    const PlayerTrash::Sacrifice taken = PlayerOf(camp).GetTrash().SacrificeRandomUnit(RandomCount(row));
    for (const PlayerTrashEntity& entry : taken.targetUnits) {
        BattleLogSetTo(camp, entry.CardMasterRecord()->_cardId, entry.CalculateSoul());
    }
    // No particle is played for an empty result, so onEnd is not called from here; Proc sees the
    // gain below 1 and finishes.
    if (taken.total < 1) return taken.total;

    const auto particle =
        ParticleManager::Instance().CreateTemplate("Battle/Effect/Brum/Character/51000", sender.GetSceneObject());
    particle->SetPlayEndCallback(std::move(onEnd));
    particle->Play();
    return taken.total;
}

void FieldEventSacrifice::Finish() {
    // Moving the data out makes Finish run once per sacrifice, even if both Proc and an animation
    // callback reach it.
    const std::optional<AdditionalData> data = std::exchange(_additionalData, std::nullopt);
    if (!data) return;
    const Ref<FieldCharacterController> unit = data->sender->GetFieldCharacter();
    // The boost counts only on top of a real gain: 3 soul with a boost of 2 gives 5, while 0 soul
    // with the same boost gives 0.
    const int gain = data->additionalSoul > 0 ? data->additionalSoul + data->boostSoul : 0;
    if (unit && data->additionalSoul > 0) unit->AddSacrificedSoul(static_cast<int16_t>(gain));
    EventEnd();
    if (!unit) return;

    BattleLogStart();
    // The soul is read after the gain was added, so subtracting it gives the earlier value: a unit
    // now at 9 after gaining 5 is logged with 4 and 5.
    BattleLogSetFrom(unit->GetPlayerCamp(), unit->GetCardId(), unit->GetNowSoul() - gain, gain);
    BattleLogEnd();
}

}  // namespace veltrune
