#pragma once

#include <string>
#include <typeindex>

namespace veltrune {

/// A type as it is written in the source, for messages.
std::string TypeName(std::type_index type);

}  // namespace veltrune
