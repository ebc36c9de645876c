#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune::pack {

using Parameters = std::map<std::string, std::string, std::less<>>;

/// Replaces each `{name}` by its value and each `{sum}` by its result. Throws for an unknown name or a malformed sum.
std::string Substitute(std::string_view text, const Parameters& parameters);
/// The values of an `each` attribute: its words, with every `first..last` counted out.
std::vector<std::string> EachValues(std::string_view list);
/// The truth of an `if` attribute.
bool IsTrue(std::string_view condition);
/// Throws unless the whole text is a number.
double ToNumber(std::string_view text);

}  // namespace veltrune::pack
