#pragma once

#include <string>
#include <string_view>

// What a reader sees of a text, beyond its code points: for names that others read.
namespace veltrune {

/// A character that is not seen but changes how the text around it reads: controls, format characters (zero-width
/// joiners and spaces, direction overrides and isolates, the byte-order mark, tags), line and paragraph separators and
/// other default-ignorable characters; and private or unassigned ones, which each font draws as it likes.
bool IsHiddenCharacter(char32_t point);
/// A mark that is drawn on the character before it: an accent, a kana's voicing mark.
bool IsMarkCharacter(char32_t point);
/// A blank, of any width.
bool IsSpaceCharacter(char32_t point);
/// Whether any character of the UTF-8 text is hidden, or so many marks are piled on one letter that they cover the
/// lines around it.
bool HasHiddenCharacter(std::string_view text);
/// The text as letters are told apart by eye: wide and narrow forms and other compatibility characters become their
/// plain letters, and cases are folded.
std::string Folded(std::string_view text);
/// The text with each letter replaced by the one it is most easily taken for (the Cyrillic "а" by "a", "rn" and "m"
/// alike): two texts that read alike give the same.
std::string Lookalike(std::string_view text);

}  // namespace veltrune
