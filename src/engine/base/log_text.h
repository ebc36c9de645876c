#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrune {

/// Text that came from another program (a client, another player, a server), as the log shows it: on one line of at
/// most `most` characters, with every character that a name may not hold (`IsHiddenCharacter`), and every byte that is
/// not UTF-8, written as an escape (`\x1b`, `\u202e`, `\U000e0041`), and "..." and the whole length after a text that
/// was cut.
std::string Plain(std::string_view text, size_t most = 200);
/// `Plain`, in double quotes, with the quotes inside escaped: for a name or other word of another's.
std::string Quoted(std::string_view text, size_t most = 64);

}  // namespace veltrune
