/*
 * Brings a unit onto a slot by one of several entrances and then runs what follows from its
 * arrival. Proc picks the entrance by where the card came from and which effects it has. Most
 * routes reach Complete, which creates the unit after the effect; the animated entrance needs the
 * unit first and goes on in OnFinishSummonAnimation. Both attach the carried supports, run the
 * summon triggers and finish in SpringTrapsAndEnd, which ends the event.
 */
#include "battle/events/handlers/field_event_summon.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "fx/particle/particle_manager.h"
#include "fx/summon/summon_effect_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventSummon> kSummon(FieldEventModel::Kind::kSummon);

constexpr float kReplicationDuration = 1;

void AttachCarriedSupports(FieldCharacterController& character, const FieldEventModel& event, bool countsTrash) {
    if (event.GetTransferSupports().empty()) return;
    for (const SupportMasterValue::Ptr& support : event.GetTransferSupports()) {
        int count = 1;
        if (countsTrash && support->_isMultiplyFromToTrashCount) {
            // A support flagged this way is added once per count: 3 adds it three times, 0 not at
            // all. Without countsTrash it is added once whatever its count.
            count = support->GetToTrashCount();
            character.SetToTrashCount(count);
        }
        for (int i = 0; i < count; ++i) character.AddSupport(support, event.GetPlayerCamp(), 0, -1, -1, true);
    }
    // The soul display is refreshed once, after the last support has been added.
    character.SetSoulView();
}

}  // namespace

bool FieldEventSummon::Proc(const FieldEventModel::Ptr& eventData) {
    BattleLogStart();
    const Ref<FieldController> slot = SlotAt(eventData->GetFieldIndex());
    // A missing or occupied slot normally makes Proc return false; a replayed move after a resume
    // is the exception.
    if (!slot || !slot->AvailableSummon()) return SkipReplayedSummon(eventData->GetPlayerCamp());

    const CardMasterValue::Ptr& card = eventData->GetCardMaster();
    const Action complete = DuringThisEvent([this, eventData] { Complete(eventData); });
    const SummonEffectManager& entrances = SummonEffectManager::Instance();
    if (!eventData->IsHand()) {
        // Not from the hand and from none of the three other sources means that an ability made
        // the unit. That case alone gets the support effect; the others are completed at once.
        const bool isMadeByAbility =
            !eventData->IsFromDeck() && !eventData->IsFromHandSupport() && !eventData->IsSummonedFromTrash();
        isMadeByAbility ? PlaySupportSummonEffect(card->GetClass(), slot->GetFieldIndex(), complete) : complete();
    } else if (entrances.IsSummonEffect(card)) {
        // The effect receives the completion, so the unit does not stand on the slot until
        // complete is called.
        entrances.PlayEffect(card, slot, complete);
    } else if (entrances.HasAnimation(card)) {
        // Here the unit is created and placed before the animation, which plays on it. The
        // callback must therefore not create it again.
        entrances.PlayAnimation(InstantiateCharacter(card, *slot, eventData->IsCombo(), eventData->IsVoicePlay()),
                                DuringThisEvent([this, eventData] { OnFinishSummonAnimation(eventData); }));
    } else {
        complete();
    }
    return true;
}

// After a resume, the restored board may already hold the unit of a move that is replayed.
bool FieldEventSummon::SkipReplayedSummon(PlayerCamp camp) {
    const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
    // Replay is excused for the player's own side alone. The event still has to end, so its end is
    // scheduled on the scene instead of being run inside Proc.
    if (!scene || !scene->ResumeEventing() || camp != PlayerCamp::kMy) return false;
    scene->DelayMethod(EndAction(), kSkipDelay);
    return true;
}

void FieldEventSummon::PlaySupportSummonEffect(CardClass cardClass, int fieldIndex, Action commonFunction) {
    // Classes other than kRud have no effect here and continue immediately, within the same call.
    if (cardClass != CardClass::kRud) return commonFunction();
    const Ref<FieldController> slot = SlotAt(fieldIndex);
    // The continuation is timed by the slot, one second from now, and does not depend on when the
    // particle ends.
    slot->DelayMethod(std::move(commonFunction), kReplicationDuration);
    const auto particle =
        ParticleManager::Instance().CreateTemplate("Battle/Effect/Rud/Replication", slot->GetPosition());
    particle->SetAutoDestroy(true);
    particle->Play();
}

Ref<FieldCharacterController> FieldEventSummon::InstantiateCharacter(CardMasterValue::Ptr cardMasterVal,
                                                                     FieldController& field, bool isCombo,
                                                                     bool isPlayVoice) {
    const auto character = FieldCharacterController::Create(std::move(cardMasterVal), field.GetPlayerCamp(),
                                                            field.GetFieldIndex(), isCombo, isPlayVoice);
    character->SetPosition(field.GetCharacterPosition());
    character->CheckHighlightCharacter();
    // The unit is handed to the slot once it is positioned; OnFinishSummonAnimation later gets it
    // back by field index.
    field.Summon(character);
    return character;
}

void FieldEventSummon::Complete(const FieldEventModel::Ptr& event) {
    const auto character = InstantiateCharacter(event->GetCardMaster(), *SlotAt(event->GetFieldIndex()),
                                                event->IsCombo(), event->IsVoicePlay());
    // Carried supports are attached before the triggers run, so they are already on the unit when
    // its trigger ids are read.
    AttachCarriedSupports(*character, *event, true);
    RunSummonSupports(*character);
    character->PlaySummon(event->IsHand(), event->IsFromDeck(), event->IsFromHandSupport(),
                          event->IsSummonedFromTrash(), DuringThisEvent([this, event] { SpringTrapsAndEnd(event); }));
}

void FieldEventSummon::OnFinishSummonAnimation(const FieldEventModel::Ptr& event) {
    FieldCharacterController& character = *CharacterAt(event->GetFieldIndex());
    AttachCarriedSupports(character, *event, false);
    RunSummonSupports(character);
    SpringTrapsAndEnd(event);
}

void FieldEventSummon::RunSummonSupports(FieldCharacterController& character) {
    BattleLogSetFrom(&character);
    // The order is fixed: supports for kSummoned run before those for kSummonedForHandSupport, and
    // both share the log source set above.
    RunCharacterSupport(character, CharacterTrigger::kSummoned);
    RunCharacterSupport(character, CharacterTrigger::kSummonedForHandSupport);
}

void FieldEventSummon::RunCharacterSupport(FieldCharacterController& character, CharacterTrigger trigger) {
    const int slot = character.GetFieldIndex();
    for (const uint32_t supportId : character.GetSupportIdsFromTrigger(trigger)) {
        // Source, target and selection are all the unit's own slot. eventEndFlg is not set,
        // because several supports may run here and SpringTrapsAndEnd closes the event after them.
        SupportProc({.supportData = SupportRow(supportId),
                     .supportFieldIndex = slot,
                     .targetIndex = slot,
                     .playerCamp = character.GetPlayerCamp(),
                     .selectedIndex = slot,
                     .supportEndCharacterFieldIndex = slot});
    }
}

void FieldEventSummon::SpringTrapsAndEnd(const FieldEventModel::Ptr& event) {
    // Traps are looked for after the summon supports have run, so the slot is judged as they left
    // it.
    if (HasTrap(*SlotAt(event->GetFieldIndex()))) {
        const auto row = event->GetCardMaster()->GetCharacterData(event->IsCombo());
        // Only a unit played from the hand delays its traps, by the time its character row gives.
        // For other units the delay is 0, and FieldEventTrap then springs them without waiting.
        Events().Trap(TrapEventModel(event->GetFieldIndex(), event->IsHand() ? row->CalcPlayTrapDelaySec() : 0));
    }
    EventEnd();
}

}  // namespace veltrune
