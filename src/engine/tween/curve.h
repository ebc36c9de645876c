#pragma once

#include <vector>

namespace veltrune {

/// A cubic Hermite curve, level before its first key and after its last.
class Curve {
public:
    /// Tangents are change of value per unit of time.
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);

    void AddKey(const Key& key);
    const std::vector<Key>& Keys() const { return _keys; }
    /// 0 without keys.
    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

}  // namespace veltrune
