#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace veltrune::server {

/// Holds back whoever tries too often: a password guesser, an address that makes account after account.
/// Each key (an account, a room, an address) may make a few counted attempts freely; after those it must wait
/// before the next, twice as long each time, and a long run locks it for a while. It refuses rather than sleeps,
/// so the server's thread is never held. Times are the server's clock, in seconds.
class AttemptLimiter {
public:
    struct Rules {
        /// Attempts that may follow one another without a wait.
        int64_t freeAttempts = 0;
        /// The wait after the last of those, doubled after each further attempt up to `longestWait`.
        int64_t firstWait = 1;
        int64_t longestWait = 60;
        /// This many attempts lock the key for `lockSeconds`, and so does each one after them; 0 never locks.
        int64_t lockAttempts = 0;
        int64_t lockSeconds = 0;
        /// A key that has waited out its time and then stayed quiet this long starts afresh.
        int64_t forgetSeconds = int64_t{24} * 60 * 60;
        /// Keys remembered at most, so that one who comes from ever new addresses cannot fill the memory. When
        /// full, the keys that hold nobody back now and have the fewest attempts are forgotten first.
        size_t mostKeys = 100'000;
    };

    explicit AttemptLimiter(Rules rules) : _rules(rules) {}

    /// Seconds before `key` may try again; 0 when it may now.
    int64_t Wait(const std::string& key, int64_t now);
    /// Counts an attempt of `key`: a wrong password, a new account.
    void Count(const std::string& key, int64_t now);
    /// Whether `key` has counted attempts that are not yet forgotten.
    bool Knows(const std::string& key, int64_t now);
    /// Forgets the key's attempts, as after the right password.
    void Clear(const std::string& key);
    /// Keys remembered now.
    size_t Keys();

private:
    struct Record {
        int64_t attempts = 0;
        /// When the key may try again.
        int64_t until = 0;
    };

    bool IsForgotten(const Record& record, int64_t now) const { return now >= record.until + _rules.forgetSeconds; }
    int64_t WaitAfter(int64_t attempts) const;
    void DropForgotten(int64_t now);
    /// Forgets a quarter of the keys, the least harmful first.
    void Shed(int64_t now);

    const Rules _rules;
    std::mutex _mutex;
    std::unordered_map<std::string, Record> _records;
    size_t _pruneAt = 0;
};

}  // namespace veltrune::server
