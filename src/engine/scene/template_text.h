#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

/// The pieces between blanks and commas.
std::vector<std::string> SplitWords(std::string_view text);

/// The values that "${...}" can name in one place of a template. A copy shares its parameters with the original.
class TemplateParameters {
public:
    void Set(std::string name, std::string value);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    /// Whether any substitution has named it.
    bool IsUsed(std::string_view name) const;

    /// Replaces each "${name}" by its value and each "${sum}" (+ - * / %, brackets) by its result; "${i:02}" pads with
    /// zeros. Throws a FormatError.
    std::string Substitute(std::string_view text) const;
    /// Throws a FormatError when there is none.
    const std::string& Use(std::string_view name) const;

private:
    struct Parameter {
        std::string name;
        std::string value;
        bool isUsed = false;
    };

    Parameter* Find(std::string_view name) const;
    std::string Evaluate(std::string_view expression) const;

    std::vector<std::shared_ptr<Parameter>> _parameters;
};

}  // namespace veltrune
