#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/json.h"

namespace veltrune {

struct TrickSupportMasterValue;

namespace ClassAbility {

enum class RouletteResult { kNone = 0, kHit = 1, kMiss = 2 };

/// A wheel of nine hits and misses, in slots 1 to 9. Slot 0 is blank: the pointer rests there only while the wheel is
/// out of play.
class RouletteWheel {
public:
    static constexpr int kSlotCount = 10;
    using Results = std::array<RouletteResult, kSlotCount>;

    struct SerializableObject {
        std::vector<RouletteResult> results;
        int currentIndex = 0;
        /// Empty unless a great-reversal chance has covered the results.
        std::vector<RouletteResult> savedResults;
    };

    static RouletteWheel Standard();
    static RouletteWheel Premium();

    /// Whether a step of +1 or -1 would pass the blank slot, which brings in the other wheel.
    bool IsLeftBy(int step) const { return _currentIndex + step < 1 || _currentIndex + step >= kSlotCount; }
    /// One step, over the blank slot.
    void Turn(int step);
    void Reset(int index) { _currentIndex = index; }
    int GetCurrentIndex() const { return _currentIndex; }
    RouletteResult GetCurrentResult() const { return _results[_currentIndex]; }
    /// Without the blank slot.
    std::vector<RouletteResult> GetResults() const { return {_results.begin() + 1, _results.end()}; }
    /// Changes up to `count` slots picked by the battle's generator; false when no slot holds `from`.
    bool ChangeResults(RouletteResult from, RouletteResult to, int count);

    /// Makes every slot a hit until the chance ends.
    void BeginGreatReversalChance();
    void EndGreatReversalChance();

    SerializableObject Serialize() const;
    /// What does not fit a wheel is ignored.
    void Restore(const SerializableObject& record);

private:
    RouletteWheel(const Results& results, int index) : _results(results), _currentIndex(index) {}

    Results _results;
    int _currentIndex;
    std::optional<Results> _savedResults;
};

/// The gamblers' class ability: a standard and a premium wheel, which trick supports turn. A lap in either direction
/// changes the wheel. An unavailable roulette answers everything with nothing.
class Roulette {
public:
    using Result = RouletteResult;

    enum class GreatReversalChanceState {
        kNone = 0,
        kFromStandard = 1,  ///< The premium wheel was brought in.
        kFromPremium = 2,   ///< The premium wheel was made all hits.
    };

    struct SerializableObject {
        RouletteWheel::SerializableObject standardWheel;
        RouletteWheel::SerializableObject premiumWheel;
        int greatReversalChanceState = 0;
        bool isPremiumMode = false;
    };

    /// What the class button draws.
    struct SpriteAnimationSource {
        bool isPremium = false;
        int standardSlotId = 0;
        std::vector<Result> standardResults;
        int premiumSlotId = 0;
        std::vector<Result> premiumResults;
    };

    struct Outcome {
        Result result = Result::kNone;
        bool isPremiumMode = false;
    };

    explicit Roulette(bool isAvailable = false, const SerializableObject* record = nullptr);

    bool IsAvailable() const { return _isAvailable; }
    bool IsPremiumMode() const { return _isPremiumMode; }

    /// A negative count turns backwards.
    Result Turn(int16_t count);
    /// What `Turn` would lead to.
    Outcome TurnDryRun(int16_t count) const;
    /// The support that the trick would run; 0 for none.
    uint32_t GetTurnedSupportId(const TrickSupportMasterValue& trick) const;
    /// Makes `count` misses of the wheel in play hits or, when negative, hits misses.
    bool ChangeResults(int count);
    void BeginGreatReversalChance();
    void EndGreatReversalChance();

    /// Throws std::logic_error when the roulette is unavailable.
    SpriteAnimationSource CreateSpriteAnimationSource() const;
    void Serialize(SerializableObject& record) const;

private:
    RouletteWheel& CurrentWheel() { return _isPremiumMode ? _premiumWheel : _standardWheel; }
    void SwitchWheel(int index);

    RouletteWheel _standardWheel = RouletteWheel::Standard();
    RouletteWheel _premiumWheel = RouletteWheel::Premium();
    bool _isAvailable;
    bool _isPremiumMode = false;
    GreatReversalChanceState _greatReversalChanceState = GreatReversalChanceState::kNone;
};

void to_json(Json& json, const RouletteWheel::SerializableObject& record);
void from_json(const Json& json, RouletteWheel::SerializableObject& record);
void to_json(Json& json, const Roulette::SerializableObject& record);
void from_json(const Json& json, Roulette::SerializableObject& record);

}  // namespace ClassAbility
}  // namespace veltrune
