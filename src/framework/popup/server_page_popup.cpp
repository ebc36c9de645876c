/*
 * Sends a page to the system browser, then shows a popup with its address and a button that opens
 * the same page in the game. The displayed address drops the player's id, while both browsers get
 * the full path.
 */
#include "framework/popup/server_page_popup.h"

#include <fmt/format.h>

#include <regex>
#include <string_view>

#include "framework/game_utils.h"
#include "framework/popup/common_popups.h"
#include "net/common_define.h"

namespace veltrune {

std::string ServerPagePopup::ShownAddress(const std::string& path) {
    static const std::regex kPlayerId(R"(([?&])id=[^&]*(&|$))");
    // Keeps the separator before the id: "/a?id=x&help_id=3" becomes "/a?help_id=3", and "/a?id=x"
    // becomes "/a?", whose end is trimmed below.
    std::string shown = std::regex_replace(path, kPlayerId, "$1");
    while (shown.ends_with('?') || shown.ends_with('&')) shown.pop_back();
    return "https://" + CommonDefine::GetServerDomain() + "/webview" + shown;
}

Ref<CommonButtonPopup> ServerPagePopup::Open(const std::string& path) {
    GameUtils::OpenBrowserToServer(path);
    // The address is broken after the host, so that the line wraps at a slash and not inside a word.
    std::string address = ShownAddress(path);
    address.insert(address.find('/', std::string_view("https://").size()), "\n");
    // The text has five lines with the broken address, and the button counts as a sixth, which
    // selects the middle popup size.
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(
        fmt::format("このページはブラウザで開きます。\n表示されないときは、次のアドレスを\nご覧ください。\n{}",
                    address),
        "ゲーム内で見る");
    popup->SetPopupButtonCallback([popup, path] {
        // The in-game page waits for the closing motion to end, so the two popups do not overlap.
        popup->SetCloseEndCallback([path] { CommonWebView::Create(path); });
        popup->Close();
    });
    popup->Open();
    return popup;
}

}  // namespace veltrune
