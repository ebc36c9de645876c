#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "battle/events/field_event_model.h"
#include "battle/model/player/field_card_controller.h"

namespace veltrune {

/// Holds the other player of an online battle to the rules that this side's own moves obey, at the moment each of its
/// moves would be played. A move that the rules refuse is left unplayed and handed to whoever listens, which ends the
/// battle. The computer and the watched players are not judged.
class MoveReferee {
public:
    /// Why a move was refused, in words for the log and the server.
    using Refusal = std::optional<std::string>;
    using Listener = std::function<void(const std::string& why)>;

    /// The scene listens from its start and stops at its end. It also starts the count of the turn's evolutions.
    static void Listen(Listener listener);

    /// Whether the moves of this side are judged here.
    static bool Judges(PlayerCamp camp);

    static Refusal JudgeAttack(int attackerIndex, int targetIndex);
    /// `card` is the card at the play's place in hand, when it is the card the play names and may be played now.
    static Refusal JudgePlay(const UseCardEventModel& play, const Ref<FieldCardController>& card);
    static Refusal JudgeEvolution(int fieldIndex);
    static Refusal JudgeTurnEnd();
    /// The other player ends this side's turn, saying that this side is away and its time is up. `wasAway`: this side
    /// has been away since the turn began.
    static Refusal JudgeTurnAbort(bool wasAway);
    /// The other player says that it waited in vain for this side to come back, and so has won.
    static Refusal JudgeRestartLimitOver(bool wasAway);

    /// When the side is judged and `judge` refuses its move: refuses it, and is true.
    static bool Refuses(PlayerCamp camp, const std::function<Refusal()>& judge);
    /// Tells the listener once; a move that follows a refused one is not played either.
    static void Refuse(const std::string& why);
    static bool HasRefused();
};

}  // namespace veltrune
