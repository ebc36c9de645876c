/*
 * Keeps keys sorted by time and blends the two around the requested time with cubic Hermite
 * weights; the binary searches depend on that order.
 */
#include "engine/tween/curve.h"

#include <algorithm>
#include <utility>

namespace veltrune {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) { std::ranges::stable_sort(_keys, {}, &Key::time); }

void Curve::AddKey(const Key& key) { _keys.insert(std::ranges::upper_bound(_keys, key.time, {}, &Key::time), key); }

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Key::time);
    if (next == _keys.begin()) return _keys.front().value;
    if (next == _keys.end()) return _keys.back().value;

    const Key& from = next[-1];
    const Key& to = *next;
    // Upper bound gives from.time <= time < to.time, so the span is above zero even where keys
    // share a time.
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
           t * t * ((3 - 2 * t) * to.value - rest * span * to.inTangent);
}

}  // namespace veltrune
