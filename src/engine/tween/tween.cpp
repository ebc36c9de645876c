/*
 * Keeps all tweens in one list that Step advances in the tween phase. The public functions pair a
 * property's getter and setter and hand them to Add; Advance then blends from the start value to
 * the target and writes the result back. Begin takes the start value and stops the running tween
 * being replaced. Stopping only flags an entry and Step erases after its loop, so callbacks may
 * add and stop tweens freely.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/rotation.h"
#include "engine/core/time.h"
#include "engine/runtime/systems.h"

namespace veltrune::Tween {
namespace {

// Absorbs rounding in summed frame times: a tween of one second ends at 0.9999 instead of needing
// another frame.
constexpr float kTimeTolerance = 1e-4f;

using Reader = std::function<Vec3(const Object&)>;
using Writer = std::function<void(Object&, const Vec3&)>;

struct Entry {
    Ref<Object> object;
    Kind kind;
    Reader read;
    Writer write;
    Vec3 to;
    TweenOptions options;
    // Step skips an entry in this frame, so a tween added by a callback does not advance in the
    // same pass.
    int createdFrame = Time::FrameCount();
    Vec3 from{0};
    /// Negative during the delay.
    float elapsed = -std::max(options.delay, 0.0f);
    bool hasBegun = false;
    bool isOver = false;

    bool IsAlive() const { return !isOver && object; }
};

/// Entries are only flagged while callbacks can be running; Step removes them.
std::vector<std::unique_ptr<Entry>> entries;

// The predicate also sees entries whose object is gone, so it must not dereference the object.
// CountIf checks IsAlive first, so its predicates may.
template <class Predicate>
void StopIf(Predicate matches) {
    for (const auto& entry : entries) entry->isOver |= matches(*entry);
}

template <class Predicate>
int CountIf(Predicate matches) {
    return static_cast<int>(std::ranges::count_if(entries, [&](const auto& e) { return e->IsAlive() && matches(*e); }));
}

void Begin(Entry& entry) {
    StopIf([&](const Entry& other) {
        return other.hasBegun && other.object.Id() == entry.object.Id() && other.kind == entry.kind &&
               (entry.kind != Kind::kValue || other.options.name == entry.options.name);
    });
    // Set after StopIf, or the entry would match its own test and stop itself.
    entry.hasBegun = true;
    entry.from = entry.read(*entry.object);
    if (entry.kind != Kind::kRotate) return;
    // Shifts the start by whole turns so that the blend takes the short way. From 350 to 10 with a
    // Delta of 20, the start becomes -10.
    for (int axis = 0; axis < 3; ++axis)
        entry.from[axis] = entry.to[axis] - Rotation::Delta(entry.from[axis], entry.to[axis]);
}

void Add(Object& object, Kind kind, Reader read, Writer write, const Vec3& to, TweenOptions options) {
    Entry& entry =
        *entries.emplace_back(new Entry{object, kind, std::move(read), std::move(write), to, std::move(options)});
    // A delay of 0.5 starts `elapsed` at -0.5 and leaves Begin to Advance. Without a delay the
    // older tween is replaced right here.
    if (entry.elapsed >= 0) Begin(entry);
}

void Advance(Entry& entry) {
    const TweenOptions& options = entry.options;
    entry.elapsed += options.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (entry.elapsed < -kTimeTolerance) return;
    if (!entry.hasBegun) Begin(entry);

    // The last step uses a progress of exactly 1, so rounding cannot leave the value short. With a
    // time of 0 the first step is the last, and the division is never reached.
    const bool isLastStep = entry.elapsed >= options.time - kTimeTolerance;
    const float progress = isLastStep ? 1 : entry.elapsed / options.time;
    entry.write(*entry.object, Lerp(entry.from, entry.to, Evaluate(options.ease, progress)));
    if (options.onUpdate) options.onUpdate();
    // onUpdate may have stopped this very tween; the exchange then finds the flag set and
    // onComplete is skipped. Otherwise the flag is set before onComplete, which thus no longer
    // sees this tween as running.
    if (!isLastStep || std::exchange(entry.isOver, true)) return;
    if (options.onComplete) options.onComplete();
}

void Step() {
    // Goes by index because callbacks can grow the list. The entries are held by pointer, so
    // `entry` stays valid when the vector reallocates.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = *entries[i];
        if (!entry.IsAlive() || entry.createdFrame == Time::FrameCount() || !entry.object->IsActiveInHierarchy())
            continue;
        // A tween whose step fails is dropped rather than tried again in the next frame.
        if (!RunGuarded("A tween's callback", [&] { Advance(entry); })) entry.isOver = true;
    }
    std::erase_if(entries, [](const auto& entry) { return !entry->IsAlive(); });
}

VELTRUNE_SYSTEM(Phase::kTween, Step);
VELTRUNE_SYSTEM(Phase::kShutDown, [] { entries.clear(); });

}  // namespace

void MoveTo(Object& object, const Vec3& position, TweenOptions options) {
    Add(object, Kind::kMove, &Object::Position, &Object::SetPosition, position, std::move(options));
}

void LocalMoveTo(Object& object, const Vec3& position, TweenOptions options) {
    Add(object, Kind::kMove, &Object::LocalPosition, &Object::SetLocalPosition, position, std::move(options));
}

void RotateTo(Object& object, const Vec3& degrees, TweenOptions options) {
    Add(object, Kind::kRotate, &Object::EulerAngles, &Object::SetEulerAngles, degrees, std::move(options));
}

void LocalRotateTo(Object& object, const Vec3& degrees, TweenOptions options) {
    Add(object, Kind::kRotate, &Object::LocalEulerAngles, &Object::SetLocalEulerAngles, degrees, std::move(options));
}

void ScaleTo(Object& object, const Vec3& scale, TweenOptions options) {
    Add(object, Kind::kScale, &Object::LocalScale, &Object::SetLocalScale, scale, std::move(options));
}

// The start is the constant `from` rather than a property of the object, which here only decides
// lifetime and replacement. The number travels in all three components and is read back from x.
void ValueTo(Object& object, float from, float to, std::function<void(float)> apply, TweenOptions options) {
    const Reader read = [from](const Object&) { return Vec3(from); };
    const Writer write = [apply = std::move(apply)](Object&, const Vec3& value) {
        if (apply) apply(value.x);
    };
    Add(object, Kind::kValue, read, write, Vec3(to), std::move(options));
}

void Stop(const Object& object) {
    StopIf([&](const Entry& entry) { return entry.object == &object; });
}

void Stop(const Object& object, Kind kind) {
    StopIf([&](const Entry& entry) { return entry.object == &object && entry.kind == kind; });
}

void Stop(const Object& object, std::string_view name) {
    StopIf([&](const Entry& entry) { return entry.object == &object && entry.options.name == name; });
}

void StopNamed(std::string_view name) {
    StopIf([&](const Entry& entry) { return entry.options.name == name; });
}

bool IsRunning(const Object& object) {
    return CountIf([&](const Entry& entry) { return entry.object == &object; }) > 0;
}

bool IsRunning(const Object& object, Kind kind) {
    return CountIf([&](const Entry& entry) { return entry.object == &object && entry.kind == kind; }) > 0;
}

int ActiveCount() {
    return CountIf([](const Entry& entry) { return entry.object->IsActiveInHierarchy(); });
}

}  // namespace veltrune::Tween
