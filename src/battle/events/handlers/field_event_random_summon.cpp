/*
 * Summons random units from the hand or the deck into the slots that the event lists. The
 * support's text becomes SummonConditions, which filter the cards into a list of positions; each
 * pick draws one from Random::Shared, takes that card out and summons it with the supports it had
 * gained. Since positions are drawn, not cards, they have to follow the deck or hand as it
 * shrinks. The picks are all made within Proc, which then ends the event.
 */
#include "battle/events/handlers/field_event_random_summon.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/events/support/support_args.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;
using From = FieldEventRandomSummon::From;

const FieldEventRegistration<FieldEventRandomSummon> kRandomSummon(FieldEventModel::Kind::kRandomSummon);

constexpr int kAnyCategory = static_cast<int>(CardCategory::kAll);

// Keeps the order of the deck or hand, so an index here is also the position that TakeOut needs. A
// source other than the two gives no cards, and so no summon.
std::vector<CardMasterValue::Ptr> CardsIn(const PlayerData& player, From from) {
    std::vector<CardMasterValue::Ptr> cards;
    if (from == From::kDeck) {
        for (const PlayerData::DeckCard& card : player.GetDeckList()) cards.push_back(card.GetCardMaster());
    } else if (from == From::kHand) {
        for (const Ref<FieldCardController>& card : player.GetHandList()) cards.push_back(card->GetCardMaster());
    }
    return cards;
}

/// Takes the card at a position out of the deck or the hand, and gives the supports that it had gained there.
SupportMasterList TakeOut(PlayerData& player, From from, int position) {
    if (from == From::kDeck) {
        // Copied first, for the entry is gone after RemoveDeck.
        SupportMasterList supports = player.GetDeckList().at(position).GetAddSupports();
        player.RemoveDeck(position);
        return supports;
    }
    // The Ref keeps the card usable after it has left the hand.
    const Ref<FieldCardController> card = player.GetHand(position);
    player.RemoveHand(card);
    card->PlayBreak();
    return card->GetAddSupports();
}

}  // namespace

FieldEventRandomSummon::SummonConditions::SummonConditions(std::string_view args) {
    const SupportArgs parsed(args);
    soul = parsed.Get("soul", -1);
    cond = parsed.Find("cond").value_or("");
    category = parsed.Get("category", kAnyCategory);
    num = parsed.Get("num", 1);
}

bool FieldEventRandomSummon::SummonConditions::Admits(const CardMasterValue& card) const {
    // With "soul:3,cond:<=" a character of soul 2 passes, as 2 <= 3, and one of soul 4 fails. A
    // threshold below 1 skips the comparison, whatever `cond` says.
    if (!card.IsCharacter() || (soul >= 1 && !CheckCond(soul, card.GetSoul(), cond))) return false;
    return category == kAnyCategory || category == static_cast<int>(card._category);
}

bool FieldEventRandomSummon::CheckCond(int x, int y, std::string_view cond) {
    if (cond == "=") return y == x;
    if (cond == "<=") return y <= x;
    if (cond == ">=") return y >= x;
    if (cond == "<") return y < x;
    return cond == ">" && y > x;
}

bool FieldEventRandomSummon::Proc(const FieldEventModel::Ptr& eventData) {
    BattleLogStart(eventData->IsCombo(), RouletteResult::kNone, false, false, eventData->IsChargingRelease());
    BattleLogSetFrom(eventData->GetPlayerCamp(), eventData->CardIDUsingSupport());
    SummonPicks(*eventData, *SupportRow(eventData->GetCardMaster()->_statusId));
    EventEnd();
    return true;
}

void FieldEventRandomSummon::SummonPicks(const FieldEventModel& event, const SupportMasterValue& support) {
    const SummonConditions conditions(support._randomSummonArgs);
    const auto from = static_cast<From>(support._randomSummon);
    const PlayerCamp camp = event.GetPlayerCamp();
    PlayerData& player = PlayerOf(camp);

    // Positions in the deck or the hand.
    std::vector<int> candidates;
    for (int position = 0; const CardMasterValue::Ptr& card : CardsIn(player, from)) {
        if (conditions.Admits(*card)) candidates.push_back(position);
        // Rejected cards count too: if only the second and third of three qualify, the candidates
        // are 1 and 2.
        ++position;
    }
    if (candidates.empty()) return;

    const std::vector<int>& slots = event.GetFieldIndexList();
    for (int pick = 0; pick < conditions.num && !candidates.empty(); ++pick) {
        // A pick that finds no slot still draws its number.
        const auto drawn = candidates.begin() + Random::Shared().Range(0, static_cast<int>(candidates.size()));
        // With 3 picks, 1 slot and enough candidates, the loop draws twice: once for the slot and
        // once before this break.
        if (pick >= std::ssize(slots)) break;
        const int position = *drawn;
        // The card is about to leave, so the positions behind it move down by one. Drawing 3 from
        // {1, 3, 4} leaves {1, 4}, which becomes {1, 3}.
        for (auto later = candidates.erase(drawn); later != candidates.end(); ++later) --*later;

        // Read anew in each round, because earlier picks have shortened the list, and before
        // TakeOut removes the card.
        const CardMasterValue::Ptr card = CardsIn(player, from).at(position);
        const int slot = slots[pick];
        BattleLogSetTo(camp, card->_cardId, -1, 0, from == From::kHand);
        Events().Summon(card->_cardId, slot, camp, false, false, false, TakeOut(player, from, position), false, true);
        if (const uint32_t gift = support._useSupportIdToSummonedUnit) {
            Events().UseSupportFromSupportId(gift, slot, camp, slot, true, false, slot, -1, std::nullopt,
                                             event.CardIDUsingSupport());
        }
        Field::CheckAnotherCharacterSummonedInducintSupport(slot, *card);
    }
    // Only the hand has a view to bring up to date, once after the last pick.
    if (from != From::kHand) return;
    player.ChangeHandView();
    player.HandAlign();
}

}  // namespace veltrune
