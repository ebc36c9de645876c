/*
 * Replaces braces in a text by parameter values or arithmetic results, and interprets lists,
 * conditions and numbers. Substitute hands what stands between two braces to an Expression, which
 * looks it up whole or else computes it by recursive descent from Sum through Product to Term. A
 * parameter's value may hold braces of its own, so ValueOf goes back into Substitute one level
 * deeper.
 */
#include "pack/art/parameters.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "pack/files.h"

namespace veltrune::pack {
namespace {

// Deeper nesting counts as a cycle: if a is {b} and b is {a}, the depth reaches 17 and Substitute
// throws instead of recursing without end.
constexpr int kMaxDepth = 16;

std::string Substitute(std::string_view text, const Parameters& parameters, int depth);

/// What stands between one pair of braces.
class Expression {
public:
    Expression(std::string_view text, const Parameters& parameters, int depth)
        : _whole(text), _rest(text), _parameters(parameters), _depth(depth) {}

    std::string Evaluate() {
        // The whole text is tried as a name before any arithmetic, so a parameter called
        // card-width is not read as card minus width. Its value comes back as text and need not be
        // a number.
        if (_parameters.contains(_whole)) return ValueOf(_whole);
        const double result = Sum();
        // In "2 3" the sum ends after the 2, and the 3 left over is an error.
        if (_rest.find_first_not_of(' ') != std::string_view::npos) Fail();
        // Ten digits hide binary rounding, so 0.1 + 0.2 gives 0.3, and whole results carry no
        // decimal point.
        return fmt::format("{:.10g}", result);
    }

private:
    [[noreturn]] void Fail() const { throw std::runtime_error(fmt::format("cannot work out {{{}}}", _whole)); }

    std::string ValueOf(std::string_view name) const {
        const auto found = _parameters.find(name);
        if (found == _parameters.end()) throw std::runtime_error(fmt::format("no parameter '{}'", name));
        return Substitute(found->second, _parameters, _depth + 1);
    }

    // Spaces go even if the symbol does not match; Term relies on this to find its word at the
    // very start of the rest.
    bool Take(char symbol) {
        while (_rest.starts_with(' ')) _rest.remove_prefix(1);
        if (!_rest.starts_with(symbol)) return false;
        _rest.remove_prefix(1);
        return true;
    }

    double Sum() {
        // The value is updated before the next operator is read, so 10 - 4 - 3 is 3 and not 9.
        for (double value = Product();;) {
            if (Take('+'))
                value += Product();
            else if (Take('-'))
                value -= Product();
            else
                return value;
        }
    }

    double Product() {
        for (double value = Term();;) {
            if (Take('*'))
                value *= Term();
            else if (Take('/'))
                value /= Term();
            else if (Take('%'))
                value = std::fmod(value, Term());
            else
                return value;
        }
    }

    double Term() {
        if (Take('-')) return -Term();
        if (Take('(')) {
            const double value = Sum();
            if (!Take(')')) Fail();
            return value;
        }
        const std::string_view word = _rest.substr(0, _rest.find_first_of(" +-*/%()"));
        if (word.empty()) Fail();
        _rest.remove_prefix(word.size());
        return std::isalpha(static_cast<unsigned char>(word[0])) ? ToNumber(ValueOf(word)) : ToNumber(word);
    }

    std::string_view _whole;
    std::string_view _rest;
    const Parameters& _parameters;
    int _depth;
};

std::string Substitute(std::string_view text, const Parameters& parameters, int depth) {
    if (depth > kMaxDepth) throw std::runtime_error(fmt::format("'{}' depends on itself", text));
    std::string result;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{')) {
        const size_t close = text.find('}', open);
        if (close == std::string_view::npos) throw std::runtime_error(fmt::format("no closing brace in '{}'", text));
        result += text.substr(0, open);
        result += Expression(text.substr(open + 1, close - open - 1), parameters, depth).Evaluate();
        text.remove_prefix(close + 1);
    }
    return result += text;
}

}  // namespace

std::string Substitute(std::string_view text, const Parameters& parameters) { return Substitute(text, parameters, 0); }

std::vector<std::string> EachValues(std::string_view list) {
    std::vector<std::string> values;
    for (const std::string& word : Words(list)) {
        const size_t dots = word.find("..");
        if (dots == std::string::npos) {
            values.push_back(word);
            continue;
        }
        const long last = std::lround(ToNumber(word.substr(dots + 2)));
        // Both ends count: 1..3 gives 1, 2 and 3, while 3..1 gives nothing.
        for (long i = std::lround(ToNumber(word.substr(0, dots))); i <= last; ++i) values.push_back(std::to_string(i));
    }
    return values;
}

bool IsTrue(std::string_view condition) {
    const size_t equals = condition.find('=');
    // The sides are compared as text, spaces included, so "1=1.0" is false.
    if (equals != std::string_view::npos) return condition.substr(0, equals) == condition.substr(equals + 1);
    return !condition.empty() && condition != "0" && condition != "false";
}

double ToNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // from_chars stops quietly at the first character it cannot use, so the end is checked too;
    // otherwise "12px" would pass as 12.
    if (error != std::errc{} || end != text.end()) throw std::runtime_error(fmt::format("'{}' is not a number", text));
    return value;
}

}  // namespace veltrune::pack
