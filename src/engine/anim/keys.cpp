/*
 * Turns attribute text into colours, keyed curves and word pairs, and samples the curves.
 * `Keys::Read` hands the text to `Parse`, which walks it word by word into keys ordered by time,
 * and `At` later blends the two keys around a time. Bad text raises FormatError below, and
 * `Keys::Read` reports it through the node with the attribute's name in front.
 */
#include "engine/anim/keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/base/text.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

// The found position is cast straight to `Ease`, so the order of `EaseNames()` has to match the
// enum. The three short words are tested first and win over that list.
std::optional<Ease> FindEase(std::string_view word) {
    if (word == "in") return Ease::kInCubic;
    if (word == "out") return Ease::kOutCubic;
    if (word == "inOut") return Ease::kInOutSine;
    const auto names = EaseNames();
    const auto found = std::ranges::find(names, word);
    if (found == names.end()) return std::nullopt;
    return static_cast<Ease>(found - names.begin());
}

}  // namespace

Color ParseColor(std::string_view text) {
    // Up to five characters mean one digit a channel: "#f80" has 3 / 1 = 3 channels, "#ff8800" has
    // 6 / 2 = 3. The check of the total length below refuses a leftover digit.
    const size_t digits = text.size() <= 5 ? 1 : 2;
    const size_t channels = (text.size() - 1) / digits;
    if (!text.starts_with('#') || channels < 3 || channels > 4 || 1 + channels * digits != text.size() ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != text.npos) {
        throw FormatError(fmt::format("not a colour: \"{}\"", text));
    }
    int bytes[] = {0, 0, 0, 255};
    for (size_t i = 0; i < channels; ++i) {
        const char* first = text.data() + 1 + i * digits;
        std::from_chars(first, first + digits, bytes[i], 16);
        // Doubles the digit: f is 15 * 17 = 255, 8 is 136, or 0x88.
        if (digits == 1) bytes[i] *= 17;
    }
    return Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Keys Keys::Read(const TemplateNode& node, std::string_view attribute, float span, const TimeReader& readTime) {
    Keys keys;
    try {
        keys.Parse(node.Get(attribute, ""), span, readTime ? readTime : veltrune::Parse<float>);
    } catch (const FormatError& error) {
        node.Fail(fmt::format("{}: {}", attribute, error.what()));
    }
    return keys;
}

void Keys::Parse(std::string_view text, float span, const TimeReader& readTime) {
    // One key is reused for all words, so an ease or "step" stays in force for the later keys
    // until another such word replaces it.
    Key key;
    size_t timedCount = 0;
    for (const std::string& word : Split(text, ' ')) {
        if (word.empty()) continue;
        if (const std::optional<Ease> ease = FindEase(word); ease || word == "step") {
            key.ease = ease.value_or(Ease::kLinear);
            key.isStep = !ease;
            continue;
        }
        const size_t colon = word.find(':');
        if (colon != word.npos) {
            key.time = readTime(word.substr(0, colon));
            ++timedCount;
        }
        key.value = ParseValue(colon == word.npos ? word : word.substr(colon + 1));
        _keys.push_back(key);
    }
    if (timedCount == 0) {
        // Three keys over a span of 1 land on 0, 0.5 and 1. A lone key skips the loop, and so the
        // division by zero, and stays at 0.
        for (size_t i = 1; i < _keys.size(); ++i) _keys[i].time = span * i / (_keys.size() - 1);
    } else if (timedCount != _keys.size()) {
        throw FormatError("give a time to every key or to none");
    }
    if (!std::ranges::is_sorted(_keys, {}, &Key::time)) throw FormatError("the keys are not in order of time");
}

Vec4 Keys::ParseValue(std::string_view text) {
    if (text.starts_with('#')) {
        const Color color = ParseColor(text);
        _width = 4;
        return {color.r, color.g, color.b, color.a};
    }
    const std::vector<std::string> numbers = Split(text, ',');
    if (numbers.size() > 3) throw FormatError(fmt::format("too many numbers: \"{}\"", text));
    _width = std::max(_width, static_cast<int>(numbers.size()));
    // The first number fills all four places before the others overwrite theirs: "1,2" gives 1, 2,
    // 1, 1.
    Vec4 value(veltrune::Parse<float>(numbers[0]));
    for (size_t i = 1; i < numbers.size(); ++i) value[static_cast<int>(i)] = veltrune::Parse<float>(numbers[i]);
    return value;
}

Vec4 Keys::At(float time, const Vec4& withoutKeys) const {
    if (_keys.empty()) return withoutKeys;
    // The first key strictly later than `time`, so the division below is never by zero. Where two
    // keys share a time, the value jumps to the second.
    const auto next = std::ranges::find_if(_keys, [time](const Key& key) { return key.time > time; });
    if (next == _keys.begin()) return next->value;
    const Key& last = next[-1];
    if (next == _keys.end() || next->isStep) return last.value;
    return Lerp(last.value, next->value, Evaluate(next->ease, (time - last.time) / (next->time - last.time)));
}

std::vector<WordPair> ReadPairs(const TemplateNode& node, std::string_view attribute) {
    std::vector<WordPair> pairs;
    for (const std::string& word : Split(node.Get(attribute, ""), ' ')) {
        if (word.empty()) continue;
        const size_t colon = word.find(':');
        if (colon == word.npos) node.Fail(fmt::format("{}: \"{}\" has no colon", attribute, word));
        pairs.push_back({word.substr(0, colon), word.substr(colon + 1)});
    }
    return pairs;
}

}  // namespace veltrune
