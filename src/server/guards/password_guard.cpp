#include "server/guards/password_guard.h"

#include <algorithm>

namespace veltrune::server {
namespace {

constexpr int64_t kMinute = 60;
constexpr AttemptLimiter::Rules kForGuesserAt{
    .freeAttempts = 3, .firstWait = 2, .longestWait = kMinute, .lockAttempts = 10, .lockSeconds = 15 * kMinute};
/// For a guesser at all targets, and for an address's players together.
constexpr AttemptLimiter::Rules kForGuesser{
    .freeAttempts = 10, .firstWait = 1, .longestWait = kMinute, .lockAttempts = 30, .lockSeconds = 15 * kMinute};
/// No waits before the lock: they would hold back the owner too. Forgotten sooner than one address's lock ends, so that
/// one address alone, guessing as often as it may, never locks the target.
constexpr AttemptLimiter::Rules kForTarget{
    .freeAttempts = 50, .lockAttempts = 50, .lockSeconds = 15 * kMinute, .forgetSeconds = 10 * kMinute};
/// A household reaches its own accounts and rooms beside one who guesses; one who sprays gets ten, then one a minute
/// or less, and after thirty none for an hour. With its address's own, fewer than a target's fifty.
constexpr AttemptLimiter::Rules kForSpared{.freeAttempts = 10,
                                           .firstWait = kMinute,
                                           .longestWait = 15 * kMinute,
                                           .lockAttempts = 30,
                                           .lockSeconds = 60 * kMinute};
/// Of those, a few at each target, so that one who guesses at one room with account after account leaves the others
/// behind its address their share at theirs.
constexpr AttemptLimiter::Rules kForSparedAt{.freeAttempts = 3,
                                             .firstWait = kMinute,
                                             .longestWait = 15 * kMinute,
                                             .lockAttempts = 10,
                                             .lockSeconds = 60 * kMinute};

}  // namespace

PasswordGuard::PasswordGuard(std::string kind, CrowdLock crowdLock)
    : _kind(std::move(kind)),
      _crowdLock(crowdLock),
      _byGuesserAt(kForGuesserAt),
      _byGuesser(kForGuesser),
      _byTarget(kForTarget),
      _byAddress(kForGuesser),
      _spared(kForSpared),
      _sparedAt(kForSparedAt) {}

PasswordGuard::Guess PasswordGuard::GuessOf(const Call& call, const std::string& target, bool isVouchedFor) {
    const bool isPlayer = call.ownId != 0;
    std::string guesser = isPlayer ? fmt::format("player {}", call.ownId) : call.address;
    std::string guesserAt = fmt::format("{} by {}", target, guesser.empty() ? "within" : guesser);
    return {.target = target,
            .guesser = std::move(guesser),
            .guesserAt = std::move(guesserAt),
            .address = call.address,
            .shown = PeerName(call.ownId, call.address),
            .targetFrom = fmt::format("{} from {}", target, call.address),
            .isPlayer = isPlayer,
            .isVouchedFor = isPlayer && isVouchedFor,
            .now = call.steadyNow};
}

PasswordGuard::Hold PasswordGuard::WaitFor(const Guess& guess) {
    const bool hasTarget = !guess.target.empty();
    const int64_t now = guess.now;
    const int64_t forGuesserAt = hasTarget ? _byGuesserAt.Wait(guess.guesserAt, now) : 0;
    const int64_t forTarget = hasTarget && _crowdLock == CrowdLock::kTarget ? _byTarget.Wait(guess.target, now) : 0;
    int64_t forGuesser = guess.guesser.empty() ? 0 : _byGuesser.Wait(guess.guesser, now);
    int64_t forAddress =
        guess.isPlayer && !guess.isVouchedFor && !guess.address.empty() ? _byAddress.Wait(guess.address, now) : 0;
    // An address may be a household's or a whole machine's: a guesser behind it does not shut the others out of their
    // own accounts and rooms. A player whose own guesses hold it back nowhere is heard while the address waits; so,
    // where nobody is signed in, is a guess at a target that nobody has guessed wrong at lately. Each such guess is
    // counted against the address by itself, and against the target from that address, so that ever new targets or
    // players do not give it a guess each, nor those at one target use up the others'.
    bool isSpared = false;
    if (hasTarget && !guess.address.empty() && _spared.Wait(guess.address, now) == 0 &&
        _sparedAt.Wait(guess.targetFrom, now) == 0) {
        if (guess.isPlayer && forAddress > 0 && forGuesser == 0) {
            forAddress = 0;
            isSpared = true;
        } else if (!guess.isPlayer && forGuesser > 0 && !_byTarget.Knows(guess.target, now) &&
                   !_byGuesserAt.Knows(guess.guesserAt, now)) {
            forGuesser = 0;
            isSpared = true;
        }
    }
    // Without a player, the guesser is the address: its guesses at all targets are its household's too.
    const bool isOwn = forGuesserAt > 0 || (guess.isPlayer && forGuesser > 0);
    const bool isAddress = forAddress > 0 || (!guess.isPlayer && forGuesser > 0);
    using enum Verdict;
    return {.wait = std::max({forGuesserAt, forTarget, forGuesser, forAddress}),
            .verdict = isOwn ? kHeld : (isAddress ? kHeldForAddress : kHeldForTarget),
            .against = {.isGuesserAt = forGuesserAt > 0,
                        .isGuesser = forGuesserAt > 0 || forGuesser > 0,
                        .isAddress = forAddress > 0},
            .isSpared = isSpared};
}

void PasswordGuard::Refuse(const Guess& guess, const std::string& reason, Against against) {
    // A guess turned down unheard counts too, so that one who keeps on guessing is soon locked out; but only against
    // whoever held it back (see `Hold`). One held back by a lock that a crowd caused counts against nobody: it may be
    // the owner, who would be locked out past the crowd's lock.
    const bool hasTarget = !guess.target.empty();
    if (hasTarget && against.isGuesserAt) _byGuesserAt.Count(guess.guesserAt, guess.now);
    if (!guess.guesser.empty() && against.isGuesser) _byGuesser.Count(guess.guesser, guess.now);
    if (guess.isPlayer && !guess.address.empty() && against.isAddress) _byAddress.Count(guess.address, guess.now);
    if (hasTarget && against.isHeard) _byTarget.Count(guess.target, guess.now);
    const std::string& peer = guess.guesser.empty() ? guess.address : guess.guesser;
    _log.Warning(peer, "The server refused a {} for {} from {}: {}", _kind, hasTarget ? guess.target : "nobody",
                 guess.shown, reason);
}

}  // namespace veltrune::server
