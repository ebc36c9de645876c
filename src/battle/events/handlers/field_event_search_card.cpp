/*
 * Runs a deck search and acts on its post-process: the find is either drawn or laid as a trap on a
 * random slot of one of the two sides. The draw path passes a count to Events() and ends the event
 * at once. The trap path takes the card off the deck, shows it, and ends the event after the
 * reveal, once the trap has been passed on.
 */
#include "battle/events/handlers/field_event_search_card.h"

#include "battle/events/handlers/handler_utils.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventSearchCard> kSearchCard(FieldEventModel::Kind::kSearchCard);

constexpr float kEnemyCardGrowth = 0.5f;
constexpr float kEnemyCardShown = 0.3f;

/// Draws the card and, if it is the opponent's, shows its face for a moment.
void Reveal(Ref<FieldCardController> card, Action then) {
    if (card->GetPlayerCamp() == PlayerCamp::kMy) return card->PlayDraw(std::move(then));
    card->ScaleTo(Vec3(1), kEnemyCardGrowth);
    // The three steps are chained through callbacks: draw, turn over, then a wait of 0.3 seconds
    // before the continuation runs.
    card->PlayDraw([card, then] { card->PlayReturn([card, then] { card->DelayMethod(then, kEnemyCardShown); }); });
}

}  // namespace

bool FieldEventSearchCard::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<SearchCardEventModel>();
    if (!event) return false;
    using enum SearchCardPostProcesses;
    switch (event->PostProcess) {
        case kDraw: PostProcessAsDraw(*event); return true;
        case kPlaceTrapRandomToMyselfField: PostProcessAsPlaceTrapRandomToMyselfField(*event); return true;
        case kPlaceTrapRandomToOpponentField: PostProcessAsPlaceTrapRandomToOpponentField(*event); return true;
    }
    // The switch has no default, so a value without a case of its own ends up here instead of
    // leaving the event open.
    throw std::out_of_range("the search's post-process is out of range");
}

void FieldEventSearchCard::PostProcessAsDraw(const SearchCardEventModel& event) {
    PlayerData& player = PlayerOf(event.GetPlayerCamp());
    // With no matching card the event simply ends, without a draw.
    if (player.AvailableSearchCard(event.CardKind, event.SearchArgs)) {
        const PlayerData::SearchResult found = player.SearchCard(event.CardKind, event.SearchArgs);
        // The draw is as large as the number of cards found, and carries along the support id that
        // the search returned.
        DrawEventModel draw(event.GetPlayerCamp(), found.count);
        draw.AfterAddSupportId = found.afterAddSupportId;
        draw.SetUsingCardID(event.CardIDUsingSupport());
        Events().Draw(draw);
    }
    EventEnd();
}

void FieldEventSearchCard::PostProcessAsPlaceTrapRandomToMyselfField(const SearchCardEventModel& event) {
    PlaceTrap(event, event.GetPlayerCamp());
}

void FieldEventSearchCard::PostProcessAsPlaceTrapRandomToOpponentField(const SearchCardEventModel& event) {
    // The side decides where the trap lies and nothing else; the deck, the log and the user of the
    // support stay with the event's camp.
    PlaceTrap(event, OtherCamp(event.GetPlayerCamp()));
}

void FieldEventSearchCard::PlaceTrap(const SearchCardEventModel& event, PlayerCamp side) {
    FieldControllerList slots = Field::GetField(side)->GetFieldAll();
    // Slots are checked before the deck is searched, so a side full of traps leaves the deck
    // untouched. If two of five slots hold a trap, the shuffle picks among the other three.
    std::erase_if(slots, [](const FieldController* slot) { return HasTrap(*slot); });
    if (slots.empty()) return EventEnd();
    GameUtils::Shuffle(slots);

    const PlayerCamp camp = event.GetPlayerCamp();
    PlayerData& player = PlayerOf(camp);
    if (player.SearchCard(event.CardKind, event.SearchArgs, true).count < 1) return EventEnd();
    // The found card is taken from the front of the deck list, so nothing may reorder the deck
    // between the search and RemoveDeck(0). The card is created first because the removal drops
    // the entry it is made from.
    const Ref<FieldCardController> card = player.GetDeckList().front().CreateCard(camp, player.GetSleeveId());
    player.RemoveDeck(0);

    // Logging starts after both early exits, so an event that lays nothing writes no entry.
    BattleLogStart();
    BattleLogSetFrom(camp, event.CardIDUsingSupport());
    BattleLogSetTo(camp, card->GetCardId());

    // The event waits for the card. Otherwise the length of its motion, which differs between the two sides of a
    // battle, would decide what happens before the trap is laid.
    Reveal(card, DuringThisEvent([=, this, slot = slots.front()->GetFieldIndex()] {
               // The shown card is broken, and its id alone goes on to UseSupport, which is called
               // before the event ends.
               card->PlayBreak();
               Events().UseSupport(card->GetCardId(), slot, camp, slot, true, false);
               EventEnd();
           }));
}

}  // namespace veltrune
