#pragma once

#include <string>

/// The number of English nouns. The result keeps the letter case of the word; a word that already has the form asked
/// for, and an empty one, come back unchanged.
namespace veltrune::QuorvantLocalizeTools::WordUtils {

std::string Pluralize(const std::string& word);
std::string Singularize(const std::string& word);

}  // namespace veltrune::QuorvantLocalizeTools::WordUtils
