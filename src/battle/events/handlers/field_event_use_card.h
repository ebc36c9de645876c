#pragma once

#include "battle/events/card_plays.h"
#include "battle/events/field_event_base.h"

namespace veltrune {

/// Stages a card play that arrives as a record, and then queues the events that carry it out.
class FieldEventUseCard : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    using Card = Ref<FieldCardController>;

    /// Flies the card to its place and goes on from there.
    void Fly(Card card, const Vec3& cardMovePos, Action then);
    void PlayUnit(Card card, const CardPlays::Play& play, uint32_t trickSupportId);
    void PlaySupport(Card card, const CardPlays::Play& play);
    void OfferChoice(Card card, const CardPlays::Play& play);
    // These two run within the select event, and end that one.
    static void PlayChosenUnit(Card selectedCard, const CardPlays::Play& play);
    static void PlayChosenSupport(Card originCard, Card selectedCard, const CardPlays::Play& play);
};

}  // namespace veltrune
