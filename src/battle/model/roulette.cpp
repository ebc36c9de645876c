/*
 * Moves a pointer over two wheels of hits and misses, of which one is in play, and tells which
 * support a trick would run. Roulette::Turn goes step by step and changes wheels whenever a step
 * would pass the blank slot; the dry run does the same on a copy. A great-reversal chance either
 * brings in the premium wheel or covers it with hits, and its state tells the end which of the two
 * to undo. Both wheels and that state can be written to a record and JSON and restored from them.
 */
#include "battle/model/roulette.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "data/master/support_rule_masters.h"
#include "framework/game_utils.h"

namespace veltrune::ClassAbility {

using enum RouletteResult;

namespace {

// An empty list also gives nothing, which is how a record without covered results reads back as no
// saved results.
std::optional<RouletteWheel::Results> ToResults(const std::vector<RouletteResult>& list) {
    if (list.size() != RouletteWheel::kSlotCount) return std::nullopt;
    RouletteWheel::Results results;
    std::ranges::copy(list, results.begin());
    return results;
}

}  // namespace

// Starts in play on slot 1, with four hits and five misses. The premium wheel has seven hits and
// two misses and starts on the blank slot, out of play.
RouletteWheel RouletteWheel::Standard() {
    return {{kNone, kMiss, kHit, kMiss, kHit, kMiss, kHit, kMiss, kHit, kMiss}, 1};
}

RouletteWheel RouletteWheel::Premium() { return {{kNone, kHit, kHit, kMiss, kHit, kHit, kHit, kMiss, kHit, kHit}, 0}; }

void RouletteWheel::Turn(int step) {
    if (!IsLeftBy(step)) return Reset(_currentIndex + step);
    // Forwards the pointer goes from 9 to 1, backwards from 1 or the blank slot to 9.
    Reset(step > 0 ? 1 : kSlotCount - 1);
}

bool RouletteWheel::ChangeResults(RouletteResult from, RouletteResult to, int count) {
    std::vector<int> slots;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (_results[slot] == from) slots.push_back(slot);
    }
    // Shuffling the matching slots and changing the first ones picks distinct slots. If two match
    // and three are asked for, both change.
    GameUtils::Shuffle(slots);
    for (int i = 0; i < count && i < std::ssize(slots); ++i) _results[slots[i]] = to;
    return !slots.empty();
}

void RouletteWheel::BeginGreatReversalChance() {
    // A second call before the end would save the hits over the real results; the state check in
    // Roulette::BeginGreatReversalChance prevents that.
    _savedResults = _results;
    std::fill(_results.begin() + 1, _results.end(), kHit);
}

void RouletteWheel::EndGreatReversalChance() {
    // Slot changes made during the chance are dropped along with the hits. Without saved results
    // the wheel stays as it is.
    _results = std::exchange(_savedResults, std::nullopt).value_or(_results);
}

RouletteWheel::SerializableObject RouletteWheel::Serialize() const {
    // Writes all ten slots, blank included, because Restore turns down a list of any other length.
    SerializableObject record{{_results.begin(), _results.end()}, _currentIndex, {}};
    if (_savedResults) record.savedResults.assign(_savedResults->begin(), _savedResults->end());
    return record;
}

void RouletteWheel::Restore(const SerializableObject& record) {
    const std::optional<Results> results = ToResults(record.results);
    // Results and index are taken together or not at all, so a rejected record leaves the wheel as
    // it was built. Saved results of the wrong length are dropped on their own.
    if (!results || record.currentIndex < 0 || record.currentIndex >= kSlotCount) return;
    _results = *results;
    _currentIndex = record.currentIndex;
    _savedResults = ToResults(record.savedResults);
}

Roulette::Roulette(bool isAvailable, const SerializableObject* record) : _isAvailable(isAvailable) {
    if (!isAvailable || !record) return;
    _standardWheel.Restore(record->standardWheel);
    _premiumWheel.Restore(record->premiumWheel);
    _isPremiumMode = record->isPremiumMode;
    _greatReversalChanceState = static_cast<GreatReversalChanceState>(record->greatReversalChanceState);
}

Roulette::Result Roulette::Turn(int16_t count) {
    if (!_isAvailable) return kNone;
    const int step = count < 0 ? -1 : 1;
    // Goes one step at a time because a lap can end midway. On fresh wheels, 3 steps from standard
    // slot 8 reach standard 9, premium 1 and premium 2, a hit. A count of 0 just reads the current
    // slot.
    for (int i = 0; i < std::abs(count); ++i) {
        if (CurrentWheel().IsLeftBy(step)) {
            if (step < 0) CurrentWheel().Reset(0);
            SwitchWheel(0);
        }
        // After a switch the new wheel stands on the blank slot, so this step enters it at 1 going
        // forwards or at 9 going backwards.
        CurrentWheel().Turn(step);
    }
    return CurrentWheel().GetCurrentResult();
}

void Roulette::SwitchWheel(int index) {
    _isPremiumMode = !_isPremiumMode;
    CurrentWheel().Reset(index);
}

Roulette::Outcome Roulette::TurnDryRun(int16_t count) const {
    Roulette copy = *this;
    const Result result = copy.Turn(count);
    return {result, copy.IsPremiumMode()};
}

uint32_t Roulette::GetTurnedSupportId(const TrickSupportMasterValue& trick) const {
    // From slot 1 of a fresh standard wheel, a count of 2 lands on slot 3, a miss. An unavailable
    // roulette gives kNone and so 0.
    switch (TurnDryRun(static_cast<int16_t>(trick._trickCount)).result) {
        case kNone: return 0;
        case kHit: return trick._supportIdAtHit;
        case kMiss: return trick._supportIdAtMiss;
    }
    throw std::out_of_range("result");
}

bool Roulette::ChangeResults(int count) {
    if (!_isAvailable || count == 0) return false;
    // The sign picks the direction: 2 turns up to two misses into hits, -2 up to two hits into
    // misses.
    return count > 0 ? CurrentWheel().ChangeResults(kMiss, kHit, count)
                     : CurrentWheel().ChangeResults(kHit, kMiss, -count);
}

void Roulette::BeginGreatReversalChance() {
    if (!_isAvailable || _greatReversalChanceState != GreatReversalChanceState::kNone) return;
    if (_isPremiumMode) {
        _greatReversalChanceState = GreatReversalChanceState::kFromPremium;
        _premiumWheel.BeginGreatReversalChance();
    } else {
        _greatReversalChanceState = GreatReversalChanceState::kFromStandard;
        // The index is read before the wheels change, so the pointer keeps its place: standard
        // slot 4 becomes premium slot 4.
        SwitchWheel(CurrentWheel().GetCurrentIndex());
    }
}

void Roulette::EndGreatReversalChance() {
    // The state is cleared as it is read, so a second call does nothing.
    switch (std::exchange(_greatReversalChanceState, GreatReversalChanceState::kNone)) {
        case GreatReversalChanceState::kNone: return;
        case GreatReversalChanceState::kFromStandard: return SwitchWheel(CurrentWheel().GetCurrentIndex());
        case GreatReversalChanceState::kFromPremium: return _premiumWheel.EndGreatReversalChance();
    }
    throw std::out_of_range("greatReversalChanceState");
}

Roulette::SpriteAnimationSource Roulette::CreateSpriteAnimationSource() const {
    if (!_isAvailable) throw std::logic_error("This class has no roulette.");
    // Slot ids count the blank slot but the result lists leave it out, so slot 4 is at index 3 of
    // its list.
    return {_isPremiumMode, _standardWheel.GetCurrentIndex(), _standardWheel.GetResults(),
            _premiumWheel.GetCurrentIndex(), _premiumWheel.GetResults()};
}

void Roulette::Serialize(SerializableObject& record) const {
    // Clears what the record held before, so an unavailable roulette leaves both wheels' lists
    // empty.
    record = {};
    record.greatReversalChanceState = static_cast<int>(_greatReversalChanceState);
    record.isPremiumMode = _isPremiumMode;
    if (!_isAvailable) return;
    record.standardWheel = _standardWheel.Serialize();
    record.premiumWheel = _premiumWheel.Serialize();
}

void to_json(Json& json, const RouletteWheel::SerializableObject& record) {
    json = {{"results", record.results}, {"currentIndex", record.currentIndex}, {"savedResults", record.savedResults}};
}

void from_json(const Json& json, RouletteWheel::SerializableObject& record) {
    json.at("results").get_to(record.results);
    json.at("currentIndex").get_to(record.currentIndex);
    // This key may be absent, which leaves the record's list untouched; the two above are required
    // and throw when missing.
    if (HasMember(json, "savedResults")) json.at("savedResults").get_to(record.savedResults);
}

void to_json(Json& json, const Roulette::SerializableObject& record) {
    json = {{"standardWheel", record.standardWheel},
            {"premiumWheel", record.premiumWheel},
            {"greatReversalChanceState", record.greatReversalChanceState},
            {"isPremiumMode", record.isPremiumMode}};
}

void from_json(const Json& json, Roulette::SerializableObject& record) {
    json.at("standardWheel").get_to(record.standardWheel);
    json.at("premiumWheel").get_to(record.premiumWheel);
    json.at("greatReversalChanceState").get_to(record.greatReversalChanceState);
    json.at("isPremiumMode").get_to(record.isPremiumMode);
}

}  // namespace veltrune::ClassAbility
