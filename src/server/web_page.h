#pragma once

#include <string>
#include <string_view>

#include "server/api.h"

namespace veltrune::server {

/// A whole page in the game's look, around this HTML.
Document WebPage(const Context& server, std::string_view body);

/// The page whose body is "assets/web/<name>.html". Refuses the request when there is none.
/// The name must not come from outside, except as a number.
Document StoredWebPage(const Context& server, const std::string& name);

}  // namespace veltrune::server
