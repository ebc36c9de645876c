/*
 * Plays a recorded card from the hand: `Proc` finds the card, has the move judged, uses the card
 * and flies it to its place, and the flight's callback goes on by kind. A unit is summoned, a
 * support or equipment is queued through `CardPlays`, and a select card hands over to the select
 * event, in which the chosen card is then played. One `Play`, filled in `Proc`, is copied along
 * these delayed steps. Each step that calls `EventEnd` first queues what is to follow.
 */
#include "battle/events/handlers/field_event_use_card.h"

#include "battle/events/handlers/field_event_select.h"
#include "battle/events/handlers/handler_utils.h"
#include "battle/events/move_referee.h"
#include "battle/ui/enemy_use_card_detail.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;
using CardPlays::Play;

const FieldEventRegistration<FieldEventUseCard> kUseCard(FieldEventModel::Kind::kUseCard);

/// Of every move and wait.
constexpr float kDuration = 0.4f;
/// How far from the middle of the board a card is shown that goes to no slot.
constexpr float kCenterZ = 10;

// Id and place in hand must both match, since the id alone is ambiguous when the hand holds two
// copies. With copies at places 1 and 3 and a record that says 3, the first is passed over and the
// second returned.
Ref<FieldCardController> FindPlayable(const FieldEventModel& event) {
    PlayerData& player = PlayerOf(event.GetPlayerCamp());
    for (const Ref<FieldCardController>& card : player.GetAvailableHand(event.GetCardMaster()->_cardId)) {
        if (player.GetHandIndex(card) == event.GetHandIndex()) return card;
    }
    return nullptr;
}

/// The slot at which a play is shown; none for a trap, whose slot is a secret.
int ShownSlot(const Play& play) {
    // A result other than -1 has passed `SlotAt`, which `PlaceAbove` relies on. A trap laid on
    // slot 2 gives -1, so it is shown at the middle of the board.
    const bool isTrapCard = play.card->IsSupport() && play.card->GetSupportData(play.isCombo)->IsTargetField();
    return isTrapCard || !FieldEventBase::SlotAt(play.fieldIndex) ? -1 : play.fieldIndex;
}

// The card keeps its own height; only x and z come from the target. `centerZ` counts only for a
// negative slot, and any other slot must exist, as its position is read at once.
Vec3 PlaceAbove(int slot, const FieldCardController& card, float centerZ) {
    const Vec3 place = slot < 0 ? Vec3(0, 0, centerZ) : FieldEventBase::SlotAt(slot)->GetPosition();
    return {place.x, card.GetPosition().y, place.z};
}

void StraightenAndMove(const FieldCardController& card, const Vec3& position) {
    card.ScaleTo(Vec3(1), kDuration, Ease::kInOutCubic);
    card.RotateTo(Vec3(0), kDuration, Ease::kInOutCubic);
    card.MoveTo(position, kDuration, Ease::kInOutCubic);
}

FieldEventSelect& SelectHandler() { return *Events().GetProcData<FieldEventSelect>(FieldEventModel::Kind::kSelect); }

}  // namespace

bool FieldEventUseCard::Proc(const FieldEventModel::Ptr& eventData) {
    const auto* event = eventData->As<UseCardEventModel>();
    if (!event) return false;
    PlayerData& player = PlayerOf(event->GetPlayerCamp());
    const Card card = FindPlayable(*event);
    // Judged before the null check, because for a judged side a missing card is itself a refusal,
    // and `JudgePlay` words the reason. A refused play still counts as handled, so the event ends
    // here.
    if (MoveReferee::Refuses(event->GetPlayerCamp(), [&] { return MoveReferee::JudgePlay(*event, card); })) {
        EventEnd();
        return true;
    }
    // Only a side that is not judged gets here without a card; its event ends after a short delay
    // with nothing played.
    if (!card) {
        player.DelayMethod(EndAction(), kSkipDelay);
        return true;
    }

    const Play play{.camp = event->GetPlayerCamp(),
                    .card = card->GetCardMaster(),
                    .isCombo = card->IsComboCard() && player.IsCombo(),
                    .fieldIndex = event->GetFieldIndex(),
                    .selectedIndex = event->GetTargetSelectIndex(),
                    .targetFieldIndex = event->GetTargetFieldIndex(),
                    .secondTargetFieldIndex = event->GetSecondTargetFieldIndex(),
                    .handSupports = card->GetAddSupports()};
    // A select card with index -1 goes on as an ordinary play. A choice needs no slot yet, while a
    // unit played directly does. Returning false here leaves card and hand untouched.
    const bool isChoice = play.selectedIndex >= 0 && card->IsSelectCard();
    const bool isPlayable = card->IsCharacter() ? SlotAt(play.fieldIndex) : card->IsSupport() || card->IsEquipment();
    if (!isChoice && !isPlayable) return false;

    card->SetStatus();
    if (play.camp == PlayerCamp::kEnemy) card->StopSelectParticle();
    player.UseCard(card);
    player.HandAlign();

    // The choice comes first, or a select card that is also a unit would be summoned as itself. It
    // waits at z -10 for this side and at 10 for the enemy.
    if (isChoice) {
        const float z = play.camp == PlayerCamp::kMy ? -kCenterZ : kCenterZ;
        Fly(card, PlaceAbove(-1, *card, z), [=, this] { OfferChoice(card, play); });
    } else if (card->IsCharacter()) {
        Fly(card, PlaceAbove(play.fieldIndex, *card, 0),
            [=, this, trick = event->TrickSupportId] { PlayUnit(card, play, trick); });
    } else {
        Fly(card, PlaceAbove(ShownSlot(play), *card, kCenterZ), [=, this] { PlaySupport(card, play); });
    }
    return true;
}

// The tweens and the delay share `kDuration`, so `then` starts as the card arrives; a different
// delay would start it in mid-flight or leave a pause.
void FieldEventUseCard::Fly(Card card, const Vec3& cardMovePos, Action then) {
    StraightenAndMove(*card, cardMovePos);
    card->DelayMethod(DuringThisEvent(std::move(then)), kDuration);
}

void FieldEventUseCard::PlayUnit(Card card, const Play& play, uint32_t trickSupportId) {
    // The detail reads the card, so it is created before the card's scene object is destroyed. A
    // trick id of 0 means that there is none.
    const Action onSummoned = DuringThisEvent([=, this] {
        EnemyUseCardDetail::Create(*card, play.fieldIndex);
        if (trickSupportId != 0) Events().Trick(TrickEventModel(play.camp, trickSupportId));
        card->DestroySceneObject();
        EventEnd();
    });
    // The callback's flag is ignored: either value leads to `onSummoned`, which is what ends the
    // event.
    card->PlaySummon(
        play.isCombo, SlotAt(play.fieldIndex), [onSummoned](bool) { onSummoned(); }, play.selectedIndex,
        play.targetFieldIndex, VersusManager::Instance().IsWatcher(), play.secondTargetFieldIndex);
}

void FieldEventUseCard::PlaySupport(Card card, const Play& play) {
    const Action resolve = DuringThisEvent([=, this] {
        EnemyUseCardDetail::Create(*card, ShownSlot(play));
        card->PlayBreak();
        CardPlays::EnqueueSupportOrEquipment(play);
        EventEnd();
    });
    // The second wait of 0.4 seconds starts only when the return animation calls back.
    card->PlayReturn([card, resolve] { card->DelayMethod(resolve, kDuration); });
}

void FieldEventUseCard::OfferChoice(Card card, const Play& play) {
    // The chosen card replaces only the master row and the hand supports; camp, combo flag and
    // slots stay those of the card first played. A chosen support carries an empty support list.
    const auto onChosen = [card, play](Card selectedCard) {
        Play chosen = play;
        chosen.card = selectedCard->GetCardMaster();
        chosen.handSupports = selectedCard->IsCharacter() ? selectedCard->GetAddSupports() : SupportMasterList();
        selectedCard->IsCharacter() ? PlayChosenUnit(selectedCard, chosen)
                                    : PlayChosenSupport(card, selectedCard, chosen);
    };
    Events().CardSelect(card, card->GetSelectCardData(), {true, true}, play.fieldIndex, play.camp, play.selectedIndex,
                        onChosen, nullptr);
    // This event ends without waiting for the choice, so `onChosen` must not rely on it and
    // captures no `this`.
    EventEnd();
}

void FieldEventUseCard::PlayChosenUnit(Card selectedCard, const Play& play) {
    // The motion destroys the card before it calls back.
    const int soul = selectedCard->GetSoul();
    const int statusSoul = selectedCard->GetStatusSoul();
    // `[=]` copies the play itself, although it came in by reference, so the callback does not
    // depend on the caller's local.
    SelectHandler().CardMotion(selectedCard, play.fieldIndex, [=] {
        CardPlays::EnqueueChosenUnit(play);
        Log::Info("enemy fieldIndex = {}", play.fieldIndex);
        EnemyUseCardDetail::Create(play.card->_cardId, soul, statusSoul, play.handSupports, play.fieldIndex);
    });
}

void FieldEventUseCard::PlayChosenSupport(Card originCard, Card selectedCard, const Play& play) {
    // Worked out from the chosen card, so a chosen trap keeps its slot hidden too.
    const int slot = ShownSlot(play);
    StraightenAndMove(*selectedCard, PlaceAbove(slot, *selectedCard, selectedCard->GetPosition().z));

    FieldEventSelect& select = SelectHandler();
    const auto resolve = [=, &select] {
        EnemyUseCardDetail::Create(*selectedCard, slot);
        selectedCard->PlayBreak();
        select.LogChoice(*selectedCard);
        BattleLogEnd();
        CardPlays::EnqueueSupportOrEquipment(play);
        // The first card stays in the scene through the choice and goes only now that the chosen
        // one is resolved.
        originCard->DestroySceneObject();
        select.EndSelectEvent();
    };
    selectedCard->DelayMethod(select.Bind(resolve), kDuration);
}

}  // namespace veltrune
