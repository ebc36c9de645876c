#pragma once

#include <string>
#include <string_view>

namespace veltrune {

class UiDriver;

/// Runs one line of a script and prints what it asks for. Blank lines and those that begin with # do nothing.
/// Throws when the line is no command or the command fails.
void RunCommand(UiDriver& driver, std::string_view line);

/// The commands, one to a line.
std::string CommandHelp();

}  // namespace veltrune
