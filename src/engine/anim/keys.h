#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/tween/ease.h"

namespace veltrune {

class TemplateNode;

/// Turns an authored time ("0.4", "end", "Loop+5") into a number. Throws FormatError.
using TimeReader = std::function<float(std::string_view)>;

/// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa". Throws FormatError.
Color ParseColor(std::string_view text);

/// A value over time, written as "0:0 outBack 8:1.2 12:1". See docs/effects.md.
class Keys {
public:
    /// Keys without a time are spread evenly from 0 to `span`. Gives no keys when the attribute is absent.
    static Keys Read(const TemplateNode& node, std::string_view attribute, float span, const TimeReader& readTime = {});

    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return _keys.empty() ? 0 : _keys.back().time; }
    /// The most numbers that any key spelt out. A single number fills all four.
    int Width() const { return _width; }
    /// Level before the first key and after the last.
    Vec4 At(float time, const Vec4& withoutKeys = Vec4(1)) const;

private:
    struct Key {
        float time = 0;
        Vec4 value{0};
        /// How the value gets here from the key before.
        Ease ease = Ease::kLinear;
        bool isStep = false;
    };

    void Parse(std::string_view text, float span, const TimeReader& readTime);
    Vec4 ParseValue(std::string_view text);

    std::vector<Key> _keys;
    int _width = 0;
};

/// One word of a list such as "0.2:Attack end:AttackEnd", cut at its first colon.
struct WordPair {
    std::string left;
    std::string right;
};
std::vector<WordPair> ReadPairs(const TemplateNode& node, std::string_view attribute);

}  // namespace veltrune
