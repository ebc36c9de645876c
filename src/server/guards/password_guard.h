#pragma once

#include <fmt/format.h>

#include <string>

#include "server/api.h"
#include "server/guards/attempt_limiter.h"
#include "server/guards/log_limit.h"

namespace veltrune::server {

/// Counts the wrong guesses of one kind of password by what they are aimed at (an account, a room) from each guesser,
/// by the guesser at all targets, by the address they come from, and by the target from everywhere, and turns a guess
/// down unheard while any of them must wait. Every refusal is logged.
/// The guesser is the player where the call is signed in, else its address. Three guesses at one target go freely,
/// then each waits twice as long as the last, and ten lock the guesser out of it for 15 minutes; a guesser has thrice
/// as many at all targets, and so has an address, which may be a whole household's, for all its players together.
/// A stranger's guesses do not hold back the target's owner. Where the guard is told to (`CrowdLock::kTarget`, for a
/// room's short password), fifty heard from everywhere with no ten quiet minutes between them lock the target itself,
/// more than one address may make, and the owner's tries while it is locked count against nobody; an account's long
/// password is not locked so, since a crowd that could renew the lock would shut its owner out for ever. While an
/// address waits, a player whose own guesses hold it back nowhere, or without a player a target that nobody has guessed
/// wrong at lately, is still heard: the others behind the address reach their own accounts and rooms. Those guesses are
/// counted against the address by themselves, a few at each target and ten at all, so that one who sprays a common
/// password at one account after another is soon held back as well; a room's host's friends are not held back by their
/// address at all.
class PasswordGuard {
public:
    /// Whether a crowd's guesses at one target lock it for everyone.
    enum class CrowdLock { kNone, kTarget };

    PasswordGuard(std::string kind, CrowdLock crowdLock);

    /// A guess turned down unheard is held by the guesser's own counts, by its address's, which others behind it share,
    /// or by the target's from everywhere, in that order.
    enum class Verdict { kRight, kWrong, kHeld, kHeldForAddress, kHeldForTarget };

    /// Checks a guess with `isRight`, unless the guesser must wait first; counts it unless it was right.
    /// `target` is empty when nothing exists to aim at, which only the guesser then answers for. `isVouchedFor` when
    /// the target's owner knows the guesser, as a room's host its friends: its address does not hold it back, though
    /// its own counts and the target's still do.
    Verdict Try(const Call& call, const std::string& target, const auto& isRight, bool isVouchedFor = false) {
        const Guess guess = GuessOf(call, target, isVouchedFor);
        const Hold hold = WaitFor(guess);
        if (hold.wait > 0) {
            Refuse(guess, fmt::format("held back for {} s", hold.wait), hold.against);
            return hold.verdict;
        }
        const bool isRightGuess = isRight();
        // A player who knew the password costs its address nothing; without a player, it may be one more account
        // opened by a password sprayed at one after another.
        if (hold.isSpared && (!guess.isPlayer || !isRightGuess)) {
            _spared.Count(guess.address, guess.now);
            _sparedAt.Count(guess.targetFrom, guess.now);
        }
        if (isRightGuess) {
            if (!target.empty()) _byGuesserAt.Clear(guess.guesserAt);
            return Verdict::kRight;
        }
        Refuse(guess, "wrong", {.isHeard = true, .isGuesserAt = true, .isGuesser = true, .isAddress = true});
        return Verdict::kWrong;
    }

private:
    /// Who answers for one guess.
    struct Guess {
        std::string target;
        /// The player, or the address when the call has no player; empty for a call from within the server.
        std::string guesser;
        /// The guesser at the target.
        std::string guesserAt;
        /// Where the call came from; empty from within the server.
        std::string address;
        /// The guesser as the log names it.
        std::string shown;
        /// The target from that address.
        std::string targetFrom;
        /// The guesser is a player, whose address answers for all its players besides.
        bool isPlayer = false;
        bool isVouchedFor = false;
        int64_t now = 0;
    };
    /// Whom a refused guess is counted against.
    struct Against {
        /// The target from everywhere, for a guess that was checked.
        bool isHeard = false;
        /// The guesser at the target, and at all targets.
        bool isGuesserAt = false;
        bool isGuesser = false;
        bool isAddress = false;
    };
    struct Hold {
        int64_t wait = 0;
        /// What the guesser is told when it must wait.
        Verdict verdict = Verdict::kHeld;
        /// Whoever holds the guess back, and only they, count it: a stranger who kept on guessing would otherwise lock
        /// out the owner, or the others behind its address.
        Against against;
        /// Heard though the address waits.
        bool isSpared = false;
    };
    static Guess GuessOf(const Call& call, const std::string& target, bool isVouchedFor);
    Hold WaitFor(const Guess& guess);
    void Refuse(const Guess& guess, const std::string& reason, Against against);

    const std::string _kind;
    const CrowdLock _crowdLock;
    AttemptLimiter _byGuesserAt;
    AttemptLimiter _byGuesser;
    /// Also tells, without a lock, whether anybody guessed wrong at the target lately.
    AttemptLimiter _byTarget;
    AttemptLimiter _byAddress;
    /// Guesses heard while their address waited, by address, and by target from each address, so that one who
    /// guesses at other targets leaves the others behind its address a few at theirs.
    AttemptLimiter _spared;
    AttemptLimiter _sparedAt;
    LogLimit _log;
};

}  // namespace veltrune::server
