#pragma once

#include <fmt/format.h>

#include <string>

#include "server/api.h"
#include "server/attempt_limiter.h"
#include "server/log_limit.h"

namespace veltrune::server {

/// Counts the wrong guesses of one kind of password by what they are aimed at (an account, a room) from each address,
/// by the address they come from, and by the target from everywhere, and turns a guess down unheard while any of them
/// must wait. Every refusal is logged.
/// Three guesses at one target from one address go freely, then each waits twice as long as the last, and ten lock
/// them out of it for 15 minutes; an address, which may be a whole household's, has thrice as many at all targets.
/// A stranger's guesses do not hold back the target's owner: only fifty heard from everywhere with no ten quiet minutes
/// between them lock the target itself, more than one address may make, and the owner's tries while it is locked count
/// against nobody. While an address waits, a target that nobody has guessed wrong at
/// lately is still heard: the others behind the address reach their own accounts and rooms.
class PasswordGuard {
public:
    explicit PasswordGuard(std::string kind);

    enum class Verdict { kRight, kWrong, kHeld };

    /// Checks a guess with `isRight`, unless the guesser must wait first; counts it unless it was right.
    /// `target` is empty when nothing exists to aim at, which only the address then answers for.
    Verdict Try(const Call& call, const std::string& target, const auto& isRight) {
        if (const Hold hold = WaitFor(call, target); hold.wait > 0) {
            Refuse(call, target, fmt::format("held back for {} s", hold.wait), false, !hold.isForTargetAlone);
            return Verdict::kHeld;
        }
        if (isRight()) {
            if (!target.empty()) _byGuesser.Clear(GuesserOf(call, target));
            return Verdict::kRight;
        }
        Refuse(call, target, "wrong", true, true);
        return Verdict::kWrong;
    }

private:
    struct Hold {
        int64_t wait = 0;
        /// Only the target's count from everywhere holds the guess back, not the guesser's own.
        bool isForTargetAlone = false;
    };
    Hold WaitFor(const Call& call, const std::string& target);
    /// Logs the refusal and counts it: against the target from everywhere only when the guess was `isHeard`, against
    /// the guesser and its address only when `isGuessersOwn`.
    void Refuse(const Call& call, const std::string& target, const std::string& reason, bool isHeard,
                bool isGuessersOwn);
    /// The key of one address's guesses at one target.
    static std::string GuesserOf(const Call& call, const std::string& target);

    const std::string _kind;
    AttemptLimiter _byGuesser;
    AttemptLimiter _byTarget;
    AttemptLimiter _byAddress;
    LogLimit _log;
};

}  // namespace veltrune::server
