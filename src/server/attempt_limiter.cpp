#include "server/attempt_limiter.h"

#include <algorithm>

namespace veltrune::server {
namespace {

/// Records are looked over for forgotten ones each time their number doubles past this.
constexpr size_t kFewRecords = 1024;

}  // namespace

int64_t AttemptLimiter::Wait(const std::string& key, int64_t now) {
    const std::scoped_lock lock(_mutex);
    const auto found = _records.find(key);
    if (found == _records.end()) return 0;
    return std::max<int64_t>(found->second.until - now, 0);
}

void AttemptLimiter::Count(const std::string& key, int64_t now) {
    const std::scoped_lock lock(_mutex);
    if (_records.size() >= std::max(_pruneAt, kFewRecords)) DropForgotten(now);
    Record& record = _records[key];
    if (record.attempts > 0 && IsForgotten(record, now)) record = {};
    ++record.attempts;
    record.until = std::max(record.until, now + WaitAfter(record.attempts));
}

void AttemptLimiter::Clear(const std::string& key) {
    const std::scoped_lock lock(_mutex);
    _records.erase(key);
}

int64_t AttemptLimiter::WaitAfter(int64_t attempts) const {
    if (_rules.lockAttempts > 0 && attempts >= _rules.lockAttempts) return _rules.lockSeconds;
    const int64_t doublings = attempts - _rules.freeAttempts;
    if (doublings < 0) return 0;
    // Past this many doublings every wait is the longest one, and shifting further could overflow.
    constexpr int64_t kMostDoublings = 40;
    return std::min(_rules.firstWait << std::min(doublings, kMostDoublings), _rules.longestWait);
}

void AttemptLimiter::DropForgotten(int64_t now) {
    std::erase_if(_records, [&](const auto& entry) { return IsForgotten(entry.second, now); });
    _pruneAt = _records.size() * 2;
}

}  // namespace veltrune::server
