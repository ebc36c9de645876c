#pragma once

#include <string>

#include "pack/files.h"

namespace veltrune::pack {

/// The game wraps a card's text hard after every 16th character since the last line break. A master document of cards
/// with line breaks put where a text of 16 columns breaks well by Japanese rules, so that the hard wrap never cuts a
/// word or sends a closing mark to a line of its own. The author's "#n" stay as they are. Other documents, and texts
/// that already break well, are unchanged.
std::string BreakCardTexts(const fs::path& file, const std::string& document);

}  // namespace veltrune::pack
