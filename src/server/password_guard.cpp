#include "server/password_guard.h"

#include <algorithm>

namespace veltrune::server {
namespace {

constexpr int64_t kMinute = 60;
constexpr AttemptLimiter::Rules kForGuesser{
    .freeAttempts = 3, .firstWait = 2, .longestWait = kMinute, .lockAttempts = 10, .lockSeconds = 15 * kMinute};
/// No waits before the lock: they would hold back the owner too. Forgotten sooner than one address's lock ends, so that
/// one address alone, guessing as often as it may, never locks the target.
constexpr AttemptLimiter::Rules kForTarget{
    .freeAttempts = 50, .lockAttempts = 50, .lockSeconds = 15 * kMinute, .forgetSeconds = 10 * kMinute};
constexpr AttemptLimiter::Rules kForAddress{
    .freeAttempts = 10, .firstWait = 1, .longestWait = kMinute, .lockAttempts = 30, .lockSeconds = 15 * kMinute};

}  // namespace

PasswordGuard::PasswordGuard(std::string kind)
    : _kind(std::move(kind)), _byGuesser(kForGuesser), _byTarget(kForTarget), _byAddress(kForAddress) {}

PasswordGuard::Hold PasswordGuard::WaitFor(const Call& call, const std::string& target) {
    const int64_t forGuesser = target.empty() ? 0 : _byGuesser.Wait(GuesserOf(call, target), call.now);
    const int64_t forTarget = target.empty() ? 0 : _byTarget.Wait(target, call.now);
    int64_t forAddress = call.address.empty() ? 0 : _byAddress.Wait(call.address, call.now);
    // An address may be a household's or a whole machine's: a guesser behind it does not shut the others out of their
    // own accounts and rooms. A guess at a target that nobody has guessed wrong at lately is heard even while the
    // address waits, which gives the guesser one more try at each.
    if (forAddress > 0 && !target.empty() && !_byTarget.Knows(target, call.now) &&
        !_byGuesser.Knows(GuesserOf(call, target), call.now)) {
        forAddress = 0;
    }
    return {.wait = std::max({forGuesser, forTarget, forAddress}),
            .isForTargetAlone = forTarget > 0 && forGuesser == 0 && forAddress == 0};
}

void PasswordGuard::Refuse(const Call& call, const std::string& target, const std::string& reason, bool isHeard,
                           bool isGuessersOwn) {
    // A guess turned down unheard counts too, so that one who keeps on guessing is soon locked out; but only against
    // itself, or a stranger who kept on guessing would lock the owner out. One held back by a lock that a crowd caused
    // counts against nobody: it may be the owner, who would be locked out past the crowd's lock.
    if (!target.empty() && isGuessersOwn) _byGuesser.Count(GuesserOf(call, target), call.now);
    if (!target.empty() && isHeard) _byTarget.Count(target, call.now);
    if (!call.address.empty() && isGuessersOwn) _byAddress.Count(call.address, call.now);
    _log.Warning(call.address, "The server refused a {} for {} from {}: {}", _kind, target.empty() ? "nobody" : target,
                 call.address.empty() ? "within" : call.address, reason);
}

std::string PasswordGuard::GuesserOf(const Call& call, const std::string& target) {
    return fmt::format("{} from {}", target, call.address.empty() ? "within" : call.address);
}

}  // namespace veltrune::server
