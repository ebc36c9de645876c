#pragma once

#include <string>
#include <string_view>

namespace veltrune {

namespace StringExtension {

/// Master data marks its line breaks with "#n".
std::string ReplaceNewLine(std::string_view text);
bool IsNullOrWhiteSpace(std::string_view text);

}  // namespace StringExtension

/// The filters for names that players type.
namespace TextUtils {

/// Drops emoji and all other characters outside Latin, Japanese and a few symbols.
std::string EscapeEmoji(std::string_view input);
/// Drops the brackets of label markup; what stood between them stays.
std::string RemoveBBCode(std::string_view text);

}  // namespace TextUtils
}  // namespace veltrune
