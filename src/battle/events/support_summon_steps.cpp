// The steps of FieldEventSupportBase that summon units. They choose the slots and queue the summons.

#include <algorithm>

#include "battle/events/field_event_manager.h"
#include "battle/events/field_event_support_base.h"
#include "battle/model/field.h"
#include "battle/model/player/player_data.h"
#include "fx/particle/particle_base.h"

namespace veltrune {
namespace {

// How long the summons wait once the debris has appeared.
constexpr float kDebrisSeconds = 2;
// The _sourcePlayer value that picks the opponent's trash; any other value picks the user's own.
constexpr int kOpponentsTrash = 2;

// Where a summoned card comes from. QueueSummon turns it into three flags, of which at most one is
// set; kNowhere sets none.
enum class Origin { kNowhere, kDeck, kHand, kTrash };

// `supports` are those that the card had already gathered in the deck, hand or trash, so that they
// stay with the unit.
void QueueSummon(uint32_t cardId, int fieldIndex, PlayerCamp camp, Origin origin, SupportMasterList supports,
                 bool isPlayVoice) {
    FieldEventManager::Instance().Summon(cardId, fieldIndex, camp, /*mainEvent=*/false, /*isCombo=*/false,
                                         /*isHand=*/false, std::move(supports), origin == Origin::kDeck,
                                         origin == Origin::kHand, origin == Origin::kTrash, isPlayVoice);
}

/// The front row runs from left to right, then the back row from right to left.
int SummonPosition(int fieldIndex) {
    // The remainder makes the same slot of either side give the same position.
    const int position = fieldIndex % Field::kFieldObjectMax;
    // If a row had three slots and a side six, indexes 0 to 5 would give 0, 1, 2, 5, 4, 3: index 3
    // becomes 6 + 3 - 1 - 3 = 5.
    return position < Field::kRowLength ? position : Field::kFieldObjectMax + Field::kRowLength - 1 - position;
}

/// From the given slot on or, without one, all those of `camp`.
std::vector<int> FreeSlots(int fieldIndex, PlayerCamp camp) {
    // `camp` matters only here. With a slot given, the side is the one that the slot lies on,
    // whatever `camp` says.
    if (fieldIndex < 0) return Field::GetField(camp)->CreateSummonableFieldIndexes();
    return FieldEventSupportBase::MakeAvailabeSummonFieldIndexList(fieldIndex);
}

// Whatever IsTargetMy denies counts as the other side. TryPerformForSummonFromTrash decides the
// other way round, with the user's own side as the default.
PlayerCamp TargetCamp(const SupportProcArgs& args) {
    return args.supportData->IsTargetMy() ? args.playerCamp : OtherCamp(args.playerCamp);
}

// `slots` are in the order in which they are to be filled, and may be empty.
struct Placement {
    PlayerCamp camp;
    std::vector<int> slots;
};

/// For a support that lists the units that it summons.
Placement PlacementOf(const SupportProcArgs& args) {
    const SupportMasterValue& row = *args.supportData;
    const Ref<FieldController> target = FieldEventBase::SlotAt(args.targetIndex);
    // The chosen slot is the whole list, so a support that lists several units summons just the
    // first.
    if (target && row.IsTargetSpace()) return {args.playerCamp, {args.targetIndex}};
    // The target index plays no part on the other side; its free slots are taken in the field's
    // own order.
    if (!row.IsTargetMy()) return {TargetCamp(args), FreeSlots(-1, TargetCamp(args))};
    // Without a target this gives the free slots of the user's side. With one, the walk starts at
    // the target.
    if (!target || row.GetTarget3() != SupportTarget3::kSideRow) {
        return {args.playerCamp, FreeSlots(args.targetIndex, args.playerCamp)};
    }
    Placement beside{args.playerCamp, {}};
    // Slots beside the target that can't take a unit are dropped here, which may leave none.
    for (const Ref<FieldController>& slot : Field::GetField(target->GetPlayerCamp())->GetFieldSideRow(target)) {
        if (slot->AvailableSummon()) beside.slots.push_back(slot->GetFieldIndex());
    }
    return beside;
}

}  // namespace

// Slots before the given one aren't dropped but moved behind the others, so the walk wraps round.
// Needs a real slot index; FreeSlots keeps negative ones away.
std::vector<int> FieldEventSupportBase::MakeAvailabeSummonFieldIndexList(int fieldIndex) {
    std::vector<int> slots = Field::GetField(Field::CampOf(fieldIndex))->CreateSummonableFieldIndexes();
    // The partition is stable, so both groups keep their order. With rows of three, free slots 0,
    // 1, 2, 5 and start 2, the positions are 0, 1, 2, 3 and the result is 2, 5, 0, 1.
    std::ranges::stable_partition(slots, [&](int slot) { return SummonPosition(slot) >= SummonPosition(fieldIndex); });
    return slots;
}

// Places are chosen at once, while the summons may wait for the debris. With no free slot, neither
// debris nor summon happens.
void FieldEventSupportBase::PerformForSummon(const Resolution& support) {
    const Placement placement = PlacementOf(support);
    if (placement.slots.empty()) return;

    // Captures copies, because it may run after this method has returned.
    const auto summon = [this, support, placement] {
        const std::vector<uint32_t>& cardIds = support.supportData->GetSummonCardIds();
        // Cards and slots are paired in order and the shorter list decides: four cards with two
        // free slots summon the first two.
        for (size_t i = 0; i < std::min(cardIds.size(), placement.slots.size()); ++i) {
            const int slot = placement.slots[i];
            BattleLogSetTo(placement.camp, cardIds[i]);
            // Just the first unit speaks, so that voices don't overlap.
            QueueSummon(cardIds[i], slot, placement.camp, Origin::kNowhere, {}, /*isPlayVoice=*/i == 0);
            // Queued after the summon, because the support is aimed at the unit that the summon
            // puts on this slot.
            UseSupportOnSummonedUnit(support, slot, placement.camp, /*mainEvent=*/true);
            Field::CheckAnotherCharacterSummonedInducintSupport(slot, cardIds[i]);
        }
    };
    const Ref<FieldController> user = SlotAt(support.supportFieldIndex);
    const bool hasDebris = user && support.supportData->GetSupportEffectKind() == SupportEffectKind::kDebris;
    const Ref<ParticleBase> debris =
        hasDebris ? PlayParticle("Battle/Effect/Rud/Debris", user->GetPosition()) : nullptr;
    // Also taken when the debris particle could not be played; otherwise the units would wait for
    // an effect that nobody sees.
    if (!debris) return summon();
    user->DelayMethod(BeginStep(summon), kDebrisSeconds);
}

void FieldEventSupportBase::PerformForSummonFromDeck(const Resolution& support) const {
    const PlayerCamp camp = support.playerCamp;
    const std::vector<int> slots = FreeSlots(support.targetIndex, camp);
    // Checked before the deck is touched, or a card would leave the deck with nowhere to go.
    if (slots.empty()) return;

    // The deck is searched by contents id, not card id. From here on the id of the card that was
    // really popped counts, not that of the wanted one.
    const auto wanted = CardMaster::Instance().GetValueFromPrimaryKey(support.supportData->_deckSummonCardId);
    const PlayerData::PoppedCard card = PlayerData::GetPlayerData(camp)->PopDeckCard(wanted->_contentsId);
    // An id of 0 means that the deck gave no card.
    if (card.cardId == 0) return;

    BattleLogSetTo(camp, card.cardId);
    QueueSummon(card.cardId, slots.front(), camp, Origin::kDeck, card.addSupports, /*isPlayVoice=*/true);
    UseSupportOnSummonedUnit(support, slots.front(), camp, /*mainEvent=*/false);
    Field::CheckAnotherCharacterSummonedInducintSupport(slots.front(), card.cardId);
}

void FieldEventSupportBase::PerformForSummonFromHand(const Resolution& support) const {
    const uint32_t cardId = support.supportData->_handSummonCardId;
    const Ref<PlayerData> player = PlayerData::GetPlayerData(support.playerCamp);
    const std::vector<int> slots = FreeSlots(support.targetIndex, TargetCamp(support));
    // A copy of the list, so the filtering below leaves the hand itself alone.
    PlayerData::CardList cards = player->GetHandList();
    std::erase_if(cards, [&](Ref<FieldCardController> card) { return card->GetCardId() != cardId; });
    // Leaves one slot for each card. With three matching cards and two free slots, the first two
    // are summoned and the third stays in the hand.
    cards.resize(std::min(cards.size(), slots.size()));
    if (cards.empty()) return;

    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->PlayBreak();
        BattleLogSetTo(support.playerCamp, cardId);
        QueueSummon(cardId, slots[i], support.playerCamp, Origin::kHand, cards[i]->GetAddSupports(),
                    /*isPlayVoice=*/i == 0);
        Field::CheckAnotherCharacterSummonedInducintSupport(slots[i], cardId);
    }
    // The cards leave the hand after their supports have been read and their summons queued. The
    // view is then rebuilt once for all of them.
    for (const Ref<FieldCardController>& card : cards) player->RemoveHand(card);
    player->ChangeHandView();
    player->HandAlign();
}

// Chooses just the candidate slots; which units appear is left to the queued event.
void FieldEventSupportBase::TryRandomSummon(const Resolution& support) const {
    if (!support.supportData->IsRandomSummonSupport()) return;
    std::vector<int> slots = FreeSlots(support.targetIndex, TargetCamp(support));
    if (slots.empty()) return;
    FieldEventManager::Instance().RandomSummon(support.supportData->_supportId, std::move(slots), support.playerCamp,
                                               UsingCardId(), support.isCombo, support.isChargingRelease);
}

void FieldEventSupportBase::TryPerformForSummonFromTrash(const Resolution& support) const {
    // The table is keyed by support id, so a support without a row here summons nothing from a
    // trash.
    const auto revival = SupportTrashSummonMaster::Instance().TryGetValue(support.supportData->_supportId);
    if (!revival) return;
    const PlayerCamp opponent = OtherCamp(support.playerCamp);
    const PlayerCamp camp = support.supportData->IsTargetEnemy() ? opponent : support.playerCamp;
    const std::vector<int> slots = FreeSlots(support.targetIndex, camp);
    // Must come before PopCards, which takes the cards out of the trash.
    if (slots.empty()) return;

    // Independent of `camp`: a card from the opponent's trash can be summoned on the user's side.
    const PlayerCamp trashCamp = revival->_sourcePlayer == kOpponentsTrash ? opponent : support.playerCamp;
    // Only as many cards leave the trash as there are slots to take them; the others stay where they are.
    const SupportTrashSummonMasterValue::Ptr taken = revival->Clone();
    // Written to the clone, so the shared master row keeps its number. A row that asks for three
    // cards with two free slots takes two.
    taken->_numberOfSummon = std::min<uint32_t>(taken->_numberOfSummon, static_cast<uint32_t>(slots.size()));
    const std::vector<PlayerTrashEntity> cards = PlayerData::GetPlayerData(trashCamp)->GetTrash().PopCards(*taken);
    // The trash may hold fewer matching cards than were asked for.
    for (size_t i = 0; i < std::min(cards.size(), slots.size()); ++i) {
        const CardMasterValue& card = *cards[i].CardMasterRecord();
        BattleLogSetTo(support.playerCamp, card._cardId);
        QueueSummon(card._cardId, slots[i], camp, Origin::kTrash, cards[i].GetSupports(), /*isPlayVoice=*/true);
        Field::CheckAnotherCharacterSummonedInducintSupport(slots[i], card);
        UseSupportOnSummonedUnit(support, slots[i], camp, /*mainEvent=*/false);
    }
}

// Gives the new unit the support named by the row, with the unit's slot as both user and
// selection. Call it after the summon has been queued.
void FieldEventSupportBase::UseSupportOnSummonedUnit(const Resolution& support, int fieldIndex, PlayerCamp camp,
                                                     bool mainEvent) const {
    const uint32_t supportId = support.supportData->_useSupportIdToSummonedUnit;
    // An id of 0 means that the row gives summoned units nothing.
    if (supportId == 0) return;
    FieldEventManager::Instance().UseSupportFromSupportId(supportId, fieldIndex, camp, fieldIndex, mainEvent,
                                                          /*isCombo=*/false, fieldIndex, -1, std::nullopt,
                                                          UsingCardId());
}

}  // namespace veltrune
