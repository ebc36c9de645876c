#pragma once

#include <string>

#include "engine/core/ref.h"

namespace veltrune {

class CommonButtonPopup;

/// Opens one of the server's pages in the system browser and says where the page is, since a desktop may have no
/// browser and the one it has does not know the server's certificate. Its button shows the page in the game instead.
class ServerPagePopup {
public:
    /// `path` is below the server's "/webview", as `GameUtils::OpenBrowserToServer` takes it.
    static Ref<CommonButtonPopup> Open(const std::string& path);
    /// The page's address without the player's id, which chooses nothing on these pages.
    static std::string ShownAddress(const std::string& path);
};

}  // namespace veltrune
