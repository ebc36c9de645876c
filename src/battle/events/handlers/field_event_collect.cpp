/*
 * Moves cards from the board into a hand, or a unit to the other side. Collecting a unit is a
 * chain: the slot gives up its unit and reports a card id, FieldToHand turns that into a hand
 * card, and the card may then gain a support or be summoned again. The event must stay open along
 * the chain, so character collection opens steps with BeginStep, while the two equipment handlers
 * pass EndAction to FieldToHand.
 */
#include "battle/events/handlers/field_event_collect.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/events/support/player_support_collection.h"
#include "battle/events/support/support_args.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/battle_manager.h"
#include "engine/scene/camera.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventCollectCharacter> kCharacter(FieldEventModel::Kind::kCollectCharacter);
const FieldEventRegistration<FieldEventCollectEquipment> kEquipment(FieldEventModel::Kind::kCollectEquipment);
const FieldEventRegistration<FieldEventCopyEquipmentFromField> kCopy(FieldEventModel::Kind::kCopyEquipmentFromField);

/// A take-over: the unit vanishes in a mist and turns up on the other side, or is lost when that side is full.
struct CollectCharacterToMyFieldExecutor {
    static constexpr float kVanishDelay = 0.45f;
    static constexpr float kLostCardDuration = 0.6f;

    Ref<FieldController> _source;
    PlayerCamp _destinationCamp;
    Ref<FieldController> _destination;

    void Execute(Action onFinish) const {
        const Ref<FieldCharacterController> unit = _source->GetFieldCharacter();
        const Vec3 above(unit->GetPosition().x, 10, unit->GetPosition().z);
        const auto mist = ParticleManager::Instance().CreateTemplate("Battle/Effect/Gesh/Character/41007Moya", above);
        // The unit is only moved out of sight, 30 units behind the camera, not destroyed: the
        // mist's end callback still needs it, to play its summon or to show its card.
        mist->DelayMethod(
            [unit] {
                const Object& camera = Camera::Main()->GetObject();
                unit->SetPosition(camera.Position() - camera.Forward() * 30.0f);
            },
            kVanishDelay);
        // Copies the executor, because CollectCharacterToMyField runs it as a temporary that is
        // gone when the mist ends. A false result from TransferUnit means that the unit is lost.
        mist->SetPlayEndCallback([*this, unit, onFinish] {
            _source->TransferUnit(_destinationCamp, _destination) ? unit->PlaySummon(onFinish) : Lose(*unit, onFinish);
        });
        mist->Play();
    }

    void Lose(FieldCharacterController& unit, Action onFinish) const {
        // The card is made while the unit still exists, as it takes the unit's card master. The
        // delayed part below captures only the card and the callback, since the unit is destroyed
        // before it runs.
        const auto card =
            FieldCardController::Create(_destinationCamp, unit.GetCardMaster(), SettingDefault::kDeckSleeve);
        card->SetPosition(0, 1, _destinationCamp == PlayerCamp::kEnemy ? 7.79f : -5.06f);
        card->SetLocalScale(0);
        card->ScaleTo(Vec3(1.7f), kLostCardDuration, Ease::kInOutCubic);
        unit.DeathForNoEffects();
        unit.DestroySceneObject();
        // The wait equals the growth time, so the card breaks once it has reached full size.
        card->DelayMethod(
            [card, onFinish] {
                card->PlayBreak();
                onFinish();
            },
            kLostCardDuration);
    }
};

}  // namespace

// FieldEventCollectCharacter

bool FieldEventCollectCharacter::Proc(const FieldEventModel::Ptr& eventData) {
    // Kept in members for GiveAddSupport, which reads them from callbacks that can run after Proc
    // has returned.
    _support = SupportRow(eventData->GetCardMaster()->_statusId);
    _usingCamp = eventData->GetPlayerCamp();
    BattleLogStart(eventData->IsCombo());
    BattleLogSetFrom(_usingCamp, eventData->CardIDUsingSupport());

    // Each variant holds the event open with steps. A unit that has gone meanwhile starts none.
    const Ref<FieldController> slot = SlotAt(eventData->GetFieldIndex());
    if (_support->IsCollectAllCharacter()) {
        CollectAllFieldCharacters(eventData->GetFieldList());
    } else if (slot && slot->IsSummon()) {
        BattleLogSetTo(slot->GetFieldCharacter());
        _support->IsCollectCharacterToMyField() ? CollectCharacterToMyField(slot, eventData->GetTargetFieldIndex())
                                                : CollectFieldCharacter(slot);
    }
    EventEnd();
    return true;
}

void FieldEventCollectCharacter::CollectFieldCharacter(Ref<FieldController> slot) {
    const bool isPutBack = _support->IsCollectAndPutCharacter();
    // BeginStep runs here, when the callback is made, not when it is called, so the step is open
    // before Proc reaches EventEnd. Each path has to lead to `done`, also that of a null card, or
    // the step would stay open.
    const PlayerData::CardCallback onInHand = Bind([=, this, done = BeginStep()](Card card) {
        if (!card) return done();
        // The support goes on first, because PutBack passes the card's supports to the new unit.
        // If the slot is no longer free, the card stays in the hand.
        GiveAddSupport(card, [=] {
            if (isPutBack && slot->AvailableSummon()) PutBack(card, *slot);
            done();
        });
    });
    const auto onCollected = [slot, onInHand](uint32_t cardId) {
        PlayerOf(slot->GetPlayerCamp()).FieldToHand(CardRow(cardId), slot->GetPosition(), onInHand);
    };
    slot->CollectCharacter(onCollected, isPutBack, false);
}

void FieldEventCollectCharacter::CollectAllFieldCharacters(const FieldControllerList& slots) {
    for (const Ref<FieldController>& slot : slots) {
        if (!slot->IsSummon()) continue;
        BattleLogSetTo(slot->GetFieldCharacter());
        // One step for each unit found: three units on five listed slots make three steps, and the
        // event waits for the last.
        const PlayerData::CardCallback onInHand =
            Bind([this, done = BeginStep()](Card card) { card ? GiveAddSupport(card, done) : done(); });
        const auto onCollected = [slot, onInHand](uint32_t cardId) {
            PlayerOf(slot->GetPlayerCamp()).FieldToHandForMultiple(CardRow(cardId), *slot, onInHand);
        };
        slot->CollectCharacter(onCollected, false, false);
    }
}

void FieldEventCollectCharacter::GiveAddSupport(Card card, Action then) {
    // `then` must run on this path as well, since the caller's step closes through it.
    if (!_support->IsCollectAddSupport()) return then();
    const SupportMasterValue::Ptr added = SupportRow(_support->_collectAddSupport);
    BattleLogSetTo(card, SupportUtils::TryExeAddSupportSoulForLog(*added, _usingCamp, 0), false, true);
    card->AddSupport(added, -1, true, std::move(then));
}

void FieldEventCollectCharacter::PutBack(Card card, const FieldController& slot) {
    card->PlayBreak();
    Events().Summon(card->GetCardId(), slot.GetFieldIndex(), slot.GetPlayerCamp(), false, false, false,
                    card->GetAddSupports(), false, true);
    Field::CheckAnotherCharacterSummonedInducintSupport(slot.GetFieldIndex(), *card->GetCardMaster());
    // The same camp whose player received the card through FieldToHand, so this is the hand that
    // holds it.
    PlayerData& owner = PlayerOf(slot.GetPlayerCamp());
    owner.RemoveHand(card);
    owner.HandAlign();
}

void FieldEventCollectCharacter::CollectCharacterToMyField(Ref<FieldController> source, int senderFieldIndex) {
    const bool hasSender = senderFieldIndex >= 0;
    // A sender index of 0 or more decides the side and the choice of slots; with a negative one
    // the unit goes to the camp that BattleManager names as the current player's.
    const PlayerCamp camp = hasSender ? Field::CampOf(senderFieldIndex) : BattleManager::Instance().GetNowPlayerCamp();
    const std::vector<int> free = hasSender ? MakeAvailabeSummonFieldIndexList(senderFieldIndex)
                                            : Field::GetField(camp)->CreateSummonableFieldIndexes();
    // The first free slot is taken; null stands for a full side.
    const Ref<FieldController> destination = free.empty() ? nullptr : SlotAt(free.front());

    CollectCharacterToMyFieldExecutor{source, camp, destination}.Execute(BeginStep([destination] {
        if (destination && HasTrap(*destination)) Events().Trap(TrapEventModel(destination->GetFieldIndex()));
    }));
}

// FieldEventCollectEquipment

bool FieldEventCollectEquipment::Proc(const FieldEventModel::Ptr& eventData) {
    const Ref<FieldCharacterController> unit = CharacterAt(eventData->GetFieldIndex());
    if (!unit || !unit->IsEquipment()) {
        EventEnd();
        return true;
    }
    const Ref<FieldController> slot = SlotAt(eventData->GetFieldIndex());
    unit->CollectEquipment(1, [slot, end = EndAction()](const std::vector<uint32_t>& cardIds) {
        PlayerOf(slot->GetPlayerCamp()).FieldToHand(CardRow(cardIds.at(0)), slot->GetPosition(), end, 1);
    });
    // What the equipment gave ends with it, as when it breaks: otherwise its card, back in the hand, could give it
    // twice.
    const int fieldIndex = slot->GetFieldIndex();
    const PlayerCamp camp = slot->GetPlayerCamp();
    // Both sides are cleared, as a support from this equipment may be held by either player.
    for (const PlayerCamp side : {camp, OtherCamp(camp)}) {
        PlayerOf(side).GetSupportCollection().RemoveCharacterSupportFromEquipmentCollection(fieldIndex);
    }
    Field::EndSupportsOfEquipment(fieldIndex, camp);
    // Only after the removals, or the unit would be refreshed with what the equipment gave still
    // in place.
    unit->SupportEffectManagement();
    unit->SetSoulView();
    return true;
}

// FieldEventCopyEquipmentFromField

bool FieldEventCopyEquipmentFromField::Proc(const FieldEventModel::Ptr& eventData) {
    const Ref<FieldCharacterController> unit = CharacterAt(eventData->GetFieldIndex());
    if (!unit || !unit->IsEquipment()) {
        // A unit without equipment triggers the fallback support; an empty slot just ends the
        // event.
        unit ? UseFallbackAndEnd(*eventData) : EventEnd();
        return true;
    }

    CardMasterValue::Ptr equipment = CardRow(unit->GetEquipmentCardId(0));
    // For a special card, the row that `_contentsId` names takes its place, in the rarity check as
    // in the copies.
    if (equipment->_specialCard) equipment = CardRow(equipment->_contentsId);
    const std::optional<int> copies = CheckArgs(*equipment, eventData->GetCopyEquipmentArgs());
    if (!copies) {
        UseFallbackAndEnd(*eventData);
        return true;
    }
    unit->PlayCopyEquipmentFromField(DuringThisEvent([=, this] {
        const Vec3 from = SlotAt(eventData->GetFieldIndex())->GetPosition();
        PlayerOf(eventData->GetPlayerCamp()).FieldToHand(equipment, from, EndAction(), *copies);
    }));
    return true;
}

std::optional<int> FieldEventCopyEquipmentFromField::CheckArgs(const CardMasterValue& equipmentCard,
                                                               std::string_view args) {
    const SupportArgs parsed(args);
    const int rare = parsed.Get("rare", 0);
    const int num = parsed.Get("num", 1);
    // A `rare` below 1 accepts each rarity. "rare:3,num:2" gives 2 for a card of rarity 3 and
    // nothing for one of rarity 2; "num:0" gives nothing, so a returned count is at least 1.
    if (num < 1 || (rare >= 1 && rare != static_cast<int>(equipmentCard.GetRarity()))) return std::nullopt;
    return num;
}

void FieldEventCopyEquipmentFromField::UseFallbackAndEnd(const FieldEventModel& event) {
    // An id of 0 means that there is no fallback. The support is requested before EventEnd, while
    // this event is still open.
    if (const uint32_t fallback = event.GetCannotCopyEquipmentUseSupportId()) {
        Events().UseSupportFromSupportId(fallback, -1, event.GetPlayerCamp(), -1, false, false);
    }
    EventEnd();
}

}  // namespace veltrune
