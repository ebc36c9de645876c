// The events that bring cards into a hand or take them out of it.

#include "battle/events/field_event_manager.h"
#include "battle/events/support/support_utils.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "framework/game_utils.h"
#include "fx/particle/particle_base.h"

namespace veltrune {
namespace {

// Draws cards for one player. The deck glow, if there is one, plays first, then the draw runs, and
// its callback logs the cards and ends the event.
class FieldEventDraw : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const auto draw = std::dynamic_pointer_cast<const DrawEventModel>(eventData);
        if (!draw) return false;

        const Action step = DuringThisEvent([this, draw] {
            // A draw of nothing must still end the event, because no callback will come to do it.
            if (draw->GetDrawCnt() < 1) return EventEnd();
            const PlayerData::CardListCallback onDrawn = Bind([this, draw](const PlayerData::CardList& cards) {
                // An empty list, for instance from an empty deck, leaves no log entry, but the
                // event ends all the same.
                if (!cards.empty()) Receive(*draw, cards);
                EventEnd();
            });
            PlayerData::GetPlayerData(draw->GetPlayerCamp())->Draw(onDrawn, draw->GetDrawCnt(), 0);
        });
        // The draw hangs on the end of the glow. Without a visible deck there is no such callback,
        // so the step runs at once; otherwise the event would stay open.
        if (const Ref<ParticleBase> glow = LightDeck(draw->GetPlayerCamp())) {
            glow->AddEventCallback("EventEnd", step);
        } else {
            step();
        }
        return true;
    }

private:
    /// Null when the deck is not shown.
    static Ref<ParticleBase> LightDeck(PlayerCamp camp) {
        const auto hud = Battle3DUI::GetInstance();
        const SceneObject deck = hud ? hud->GetDeckObject(camp) : nullptr;
        if (!deck || !deck.GetActive()) return nullptr;
        const Vec3 top = deck.GetChildren("Controller").GetPosition();
        return PlayParticle("Battle/Effect/Common/Drow", {top.x, 1.5f, top.z});
    }

    void StartLog(const DrawEventModel& draw) {
        BattleLogStart(draw.IsCombo());
        BattleLogSetFrom(draw.GetPlayerCamp(), draw.CardIDUsingSupport());
    }

    // Writes up to two log entries: one for the cards received, and one for the support that they
    // then get. An id of 0 means that there is no such support.
    void Receive(const DrawEventModel& draw, const PlayerData::CardList& cards) {
        StartLog(draw);
        for (const Ref<FieldCardController>& card : cards) BattleLogSetTo(card, 0, false, /*isHand=*/true);
        BattleLogEnd();
        if (draw.AfterAddSupportId == 0) return;

        const auto support = SupportMaster::Instance().GetValueFromPrimaryKey(draw.AfterAddSupportId);
        // Worked out once from a base of 0, so the entry shows the same change for each of the
        // drawn cards.
        const int change = SupportUtils::TryExeAddSupportSoulForLog(*support, draw.GetPlayerCamp(), 0);
        StartLog(draw);
        for (const Ref<FieldCardController>& card : cards) {
            BattleLogSetTo(draw.GetPlayerCamp(), card->GetCardId(), -1, change, /*isHand=*/true);
            card->AddSupport(support, -1, /*withCommonEffect=*/true);
        }
        BattleLogEnd();
    }
};

// Discards from the hands of the listed camps, entirely within Proc: no motion is waited for
// before the event ends.
class FieldEventDiscard : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        const auto* event = eventData->As<DiscardEventModel>();
        if (!event) return false;

        const DiscardModel discard{SupportArgs(event->DiscardArgs)};
        BattleLogStart();
        BattleLogSetFrom(event->GetPlayerCamp(), event->CardIDUsingSupport());
        for (const PlayerCamp camp : event->TargetCamps) Discard(*PlayerData::GetPlayerData(camp), discard);
        // Queued once for the player who used the card, not per camp or per card, and even if no
        // hand held a matching card.
        if (discard.AfterSupportId != 0) {
            FieldEventManager::Instance().UseSupportFromSupportId(
                discard.AfterSupportId, -1, event->GetPlayerCamp(), -1,
                /*mainEvent=*/false, /*isCombo=*/false, -1, -1, std::nullopt, event->CardIDUsingSupport());
        }
        EventEnd();
        return true;
    }

private:
    struct DiscardModel {
        // An argument that is left out falls back to kind 0, one card, and no support afterwards.
        explicit DiscardModel(const SupportArgs& args)
            : Kind(static_cast<CardKind>(args.Get("kind", 0))),
              Num(args.Get("num", 1)),
              AfterSupportId(args.Get("after", 0u)) {}

        CardKind Kind;  ///< `kNone` takes every kind.
        int Num;
        uint32_t AfterSupportId;
    };

    static void Discard(PlayerData& player, const DiscardModel& discard) {
        // Works on a copy, so that filtering and the random cut leave the real hand alone. With 5
        // cards, 3 of the right kind and a Num of 2, two of those three are discarded.
        PlayerData::CardList cards = player.GetHandList();
        std::erase_if(cards, [&](Ref<FieldCardController> card) {
            return discard.Kind != CardKind::kNone && card->GetCardKind() != discard.Kind;
        });
        if (cards.empty()) return;

        SupportUtils::CutAtRandom(cards, discard.Num);
        for (const Ref<FieldCardController>& card : cards) {
            BattleLogSetTo(card, 0, false, /*isHand=*/true);
            // The copied list still holds the card after it has left the hand, so the trash and
            // the break motion can use it.
            player.RemoveHand(card);
            player.GetTrash().Add(*card);
            card->PlayBreak();
        }
        // Closes the gaps once, after the last card has gone.
        player.HandAlign();
    }
};

// Puts a card back into its player's hand, starting from the position of its slot. The end of the
// event is handed over as the completion, so Proc itself does not end it. The field index has to
// name a slot.
class FieldEventFieldToHand : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override {
        PlayerData::GetPlayerData(eventData->GetPlayerCamp())
            ->FieldToHand(eventData->GetCardMaster(), SlotAt(eventData->GetFieldIndex())->GetPosition(), EndAction(),
                          1);
        return true;
    }
};

// Constructing these constants at program start ties the handlers to their event kinds; nothing
// else here refers to the classes.
const FieldEventRegistration<FieldEventDraw> kDraw(FieldEventModel::Kind::kDraw);
const FieldEventRegistration<FieldEventDiscard> kDiscard(FieldEventModel::Kind::kDiscard);
const FieldEventRegistration<FieldEventFieldToHand> kFieldToHand(FieldEventModel::Kind::kFieldToHand);

}  // namespace
}  // namespace veltrune
