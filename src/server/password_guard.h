#pragma once

#include <fmt/format.h>

#include <string>

#include "server/api.h"
#include "server/attempt_limiter.h"
#include "server/log_limit.h"

namespace veltrune::server {

/// Counts the wrong guesses of one kind of password, both by what they are aimed at (an account, a room) and by the
/// address they come from, and turns a guess down unheard while either must wait. Every refusal is logged.
/// Three guesses at one target go freely, then each waits twice as long as the last, and ten lock it for 15 minutes;
/// an address, which may be a whole household's, has thrice as many, and while it waits a target that nobody has
/// guessed wrong at is still heard: the others behind the address reach their own accounts and rooms.
class PasswordGuard {
public:
    explicit PasswordGuard(std::string kind);

    enum class Verdict { kRight, kWrong, kHeld };

    /// Checks a guess with `isRight`, unless the guesser must wait first; counts it unless it was right.
    /// `target` is empty when nothing exists to aim at, which only the address then answers for.
    Verdict Try(const Call& call, const std::string& target, const auto& isRight) {
        if (const int64_t wait = WaitFor(call, target); wait > 0) {
            Refuse(call, target, fmt::format("held back for {} s", wait));
            return Verdict::kHeld;
        }
        if (isRight()) {
            if (!target.empty()) _byTarget.Clear(target);
            return Verdict::kRight;
        }
        Refuse(call, target, "wrong");
        return Verdict::kWrong;
    }

private:
    int64_t WaitFor(const Call& call, const std::string& target);
    /// Logs the refusal and counts it.
    void Refuse(const Call& call, const std::string& target, const std::string& reason);

    const std::string _kind;
    AttemptLimiter _byTarget;
    AttemptLimiter _byAddress;
    LogLimit _log;
};

}  // namespace veltrune::server
