#include "server/guards/attempt_limiter.h"

#include <algorithm>
#include <tuple>
#include <vector>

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
    if (!_records.contains(key)) {
        if (_records.size() >= std::max(_pruneAt, kFewRecords)) DropForgotten(now);
        if (_records.size() >= _rules.mostKeys) Shed(now);
    }
    Record& record = _records[key];
    if (record.attempts > 0 && IsForgotten(record, now)) record = {};
    ++record.attempts;
    record.until = std::max(record.until, now + WaitAfter(record.attempts));
}

bool AttemptLimiter::Knows(const std::string& key, int64_t now) {
    const std::scoped_lock lock(_mutex);
    const auto found = _records.find(key);
    return found != _records.end() && !IsForgotten(found->second, now);
}

void AttemptLimiter::Clear(const std::string& key) {
    const std::scoped_lock lock(_mutex);
    _records.erase(key);
}

size_t AttemptLimiter::Keys() {
    const std::scoped_lock lock(_mutex);
    return _records.size();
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

void AttemptLimiter::Shed(int64_t now) {
    using Entry = std::unordered_map<std::string, Record>::iterator;
    std::vector<Entry> entries;
    entries.reserve(_records.size());
    for (auto entry = _records.begin(); entry != _records.end(); ++entry) entries.push_back(entry);
    // Whoever must wait now is kept before whoever may try again, and then whoever tried more often: evicting a
    // guesser's record would give it its free attempts back.
    const auto isMoreHarmful = [now](Entry left, Entry right) {
        const auto rank = [now](const Record& record) {
            return std::tuple(record.until > now, record.attempts, record.until);
        };
        return rank(left->second) > rank(right->second);
    };
    const size_t kept = _rules.mostKeys - (_rules.mostKeys + 3) / 4;
    if (entries.size() <= kept) return;
    std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(),
                     isMoreHarmful);
    for (auto entry = entries.begin() + static_cast<std::ptrdiff_t>(kept); entry != entries.end(); ++entry) {
        _records.erase(*entry);
    }
}

}  // namespace veltrune::server
