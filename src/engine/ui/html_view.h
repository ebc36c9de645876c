#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace veltrune {

class HtmlPage;
class ScrollView;

/// A scrolling web page over the interface: HTML, CSS and PNG pictures, no scripts. It starts hidden.
///
/// A link to "game:<text>" sends the text to the message handler. A link to the site of the page that is shown opens
/// in the view, and any other in the system's browser.
class HtmlView final : public Component {
public:
    /// The body of a successful reply, or nothing.
    using Reply = std::function<void(std::optional<std::string>)>;
    /// Must answer on the main thread, at once or later.
    using Fetcher = std::function<void(const std::string& url, const std::string& userAgent, Reply reply)>;

    void SetFetcher(Fetcher fetcher) { _fetcher = std::move(fetcher); }
    void SetUserAgent(std::string userAgent) { _userAgent = std::move(userAgent); }
    void SetMessageHandler(std::function<void(const std::string&)> handler) { _onMessage = std::move(handler); }
    /// Shown in place of a page that could not be fetched.
    void SetErrorText(std::string text) { _errorText = std::move(text); }
    /// The view fills the screen but for these, in screen pixels.
    void SetMargins(int left, int top, int right, int bottom);
    void SetVisible(bool visible);

    void LoadUrl(std::string url);
    void Reload();
    bool CanGoBack() const { return _position > 0; }
    bool CanGoForward() const { return _position + 1 < static_cast<int>(_history.size()); }
    void GoBack();
    void GoForward();
    /// Empty before the first load.
    std::string Url() const;
    bool IsLoading() const { return _pendingCount > 0; }
    /// The words of the page that is shown.
    std::string PageText() const;
    std::vector<std::string> PageLines() const;

    void OnCreate() override;

private:
    void Fetch(const std::string& url, Reply reply);
    void FetchPicture(const std::string& source);
    void FollowLink(const std::string& target);

    Fetcher _fetcher;
    std::string _userAgent;
    std::string _errorText = "ページを読み込めませんでした。";
    std::function<void(const std::string&)> _onMessage;
    std::vector<std::string> _history;
    int _position = -1;
    /// Rises with each load, so that late replies to an earlier one are dropped.
    std::uint32_t _loadNumber = 0;
    int _pendingCount = 0;
    Ref<Object> _frame;
    Ref<ScrollView> _scroll;
    Ref<HtmlPage> _page;
};

}  // namespace veltrune
