#pragma once

#include <string_view>

#include "shared/php_define.h"

namespace veltrune::server {

/// Judges a name that other players may see. Handlers that store one must ask again: the client's check proves nothing.
WordFlg CheckWord(std::string_view word, int maxLength);

}  // namespace veltrune::server
