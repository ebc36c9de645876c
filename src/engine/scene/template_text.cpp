/*
 * Turns the "${...}" pieces of template text into values. Substitute cuts out each expression and
 * hands it to Evaluate, which peels off a padding width, then tries the whole text as a parameter
 * name, and only then works it out as a sum. The sum reader is a recursive-descent parser with one
 * method per level of precedence; all of them consume the same remainder from the left. Using a
 * parameter marks it, and the mark shows in each copy of the set that shares it.
 */
#include "engine/scene/template_text.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <ranges>

#include "engine/base/text.h"

namespace veltrune {
namespace {

// Holds views of the text and a reference to the parameters, so it must not outlive either.
// Reading consumes the text, so a reader serves for one result.
class SumReader {
public:
    SumReader(std::string_view text, const TemplateParameters& parameters)
        : _text(text), _rest(text), _parameters(parameters) {}

    double ReadAll() {
        const double value = ReadSum();
        // Text left over, such as the second number of "2 2", is refused, and so is a result like
        // that of 1/0, which arrives here as infinity.
        if (!Trim(_rest).empty() || !std::isfinite(value)) Fail();
        return value;
    }

private:
    double ReadSum() {
        double value = ReadProduct();
        while (const char sign = Take("+-")) value += sign == '+' ? ReadProduct() : -ReadProduct();
        return value;
    }

    double ReadProduct() {
        double value = ReadFactor();
        // Works from left to right: 7%4*2 is 3*2, so 6.
        while (const char sign = Take("*/%")) {
            const double other = ReadFactor();
            value = sign == '*' ? value * other : sign == '/' ? value / other : std::fmod(value, other);
        }
        return value;
    }

    double ReadFactor() {
        // The minus binds to the next factor alone, so -7%4 is (-7)%4, which fmod makes -3.
        if (Take("-")) return -ReadFactor();
        if (Take("(")) return ReadBracket();
        // The failed Take calls have already trimmed the left, so an empty word means the end of
        // the text or a misplaced operator. The word stops at "-", so inside a sum a-b is a
        // subtraction, never one name.
        const std::string_view word = _rest.substr(0, _rest.find_first_of("+-*/%() "));
        _rest.remove_prefix(word.size());
        if (word.empty()) Fail();
        if (Take("(")) return Apply(word, ReadBracket());
        return Parse<double>(std::isalpha(static_cast<unsigned char>(word[0])) ? _parameters.Use(word) : word);
    }

    // The caller has already taken the opening bracket.
    double ReadBracket() {
        const double value = ReadSum();
        if (!Take(")")) Fail();
        return value;
    }

    // Angles are in degrees: sin(30) gives 0.5.
    double Apply(std::string_view function, double value) const {
        constexpr double kRadiansPerDegree = 0.017453292519943295;
        if (function == "floor") return std::floor(value);
        if (function == "sin") return std::sin(value * kRadiansPerDegree);
        if (function == "cos") return std::cos(value * kRadiansPerDegree);
        Fail();
    }

    /// The next character if it is one of these, else 0.
    char Take(std::string_view choices) {
        // Blanks are dropped even when nothing is taken, which the callers rely on.
        _rest = Trim(_rest);
        if (_rest.empty() || choices.find(_rest[0]) == choices.npos) return 0;
        const char taken = _rest[0];
        _rest.remove_prefix(1);
        return taken;
    }

    [[noreturn]] void Fail() const { throw FormatError(fmt::format("cannot work out \"{}\"", _text)); }

    std::string_view _text;
    std::string_view _rest;
    const TemplateParameters& _parameters;
};

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
    constexpr std::string_view kSeparators = " ,\t\r\n";
    std::vector<std::string> words;
    for (std::size_t start = text.find_first_not_of(kSeparators); start != text.npos;) {
        // For the last word end is npos; substr clamps the oversized length, and the next search
        // from npos ends the loop. Runs of separators give no empty words: "1, 2,,3" makes three.
        const std::size_t end = text.find_first_of(kSeparators, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(kSeparators, end);
    }
    return words;
}

void TemplateParameters::Set(std::string name, std::string value) {
    _parameters.push_back(std::make_shared<Parameter>(std::move(name), std::move(value)));
}

TemplateParameters::Parameter* TemplateParameters::Find(std::string_view name) const {
    // Searched from the newest, so a later Set hides an earlier value of the same name without
    // changing it for copies that share it.
    for (const auto& parameter : _parameters | std::views::reverse) {
        if (parameter->name == name) return parameter.get();
    }
    return nullptr;
}

bool TemplateParameters::IsUsed(std::string_view name) const {
    const Parameter* parameter = Find(name);
    return parameter && parameter->isUsed;
}

const std::string& TemplateParameters::Use(std::string_view name) const {
    Parameter* parameter = Find(name);
    if (!parameter) throw FormatError(fmt::format("there is no parameter \"{}\"", name));
    parameter->isUsed = true;
    return parameter->value;
}

std::string TemplateParameters::Substitute(std::string_view text) const {
    std::string result;
    for (std::size_t open = text.find("${"); open != text.npos; open = text.find("${")) {
        const std::size_t close = text.find('}', open);
        if (close == text.npos) throw FormatError("\"${\" is never closed");
        result.append(text.substr(0, open)).append(Evaluate(text.substr(open + 2, close - open - 2)));
        // Only the text after the bracket is searched again, so a "${" inside a substituted value
        // stays as it is.
        text.remove_prefix(close + 1);
    }
    return result.append(text);
}

std::string TemplateParameters::Evaluate(std::string_view expression) const {
    // With i at 7, "i:02" gives "7" padded to width 2, so "07"; a value already that long is left
    // unchanged.
    if (const std::size_t colon = expression.find(':'); colon != expression.npos) {
        return fmt::format("{:0>{}}", Evaluate(expression.substr(0, colon)), Parse<int>(expression.substr(colon + 1)));
    }
    // Comes before the sum so that a value that is no number passes through as text, and a name
    // containing an operator can still be found.
    if (Has(expression)) return Use(expression);
    // Adding zero turns -0 into 0.
    return fmt::format("{:.10g}", SumReader(expression, *this).ReadAll() + 0.0);
}

}  // namespace veltrune
