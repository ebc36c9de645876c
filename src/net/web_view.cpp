/*
 * Lays an HTML view over the game and supplies its user agent, its page fetching and its message
 * handler. `Create` relies on `OnCreate` having made `_webViewObject` by the time `AddComponent`
 * returns; it sets the margins, and `Open` later shows the view and loads the stored url.
 */
#include "net/web_view.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/screen.h"
#include "net/common_define.h"
#include "net/https_fetch.h"
#include "net/user_agent.h"

namespace veltrune {

Ref<WebView> WebView::Create(std::string url, float centerX, float centerY, int marginLeft, int marginRight,
                             int marginTop, int marginBottom) {
    const Ref<WebView> view = Object::Create("WebViewObject")->AddComponent<WebView>();
    view->_openUrl = std::move(url);
    // Pixels per UI unit. At twice the reference width, left and right margins of 100 with
    // `centerX` 10 become (100 + 10) * 2 = 220 and (100 - 10) * 2 = 180: the view moves right and
    // keeps its width.
    const Vec2 toPixels =
        Screen::Size() / Vec2(CommonDefine::kReferenceResolutionWidth, CommonDefine::kReferenceResolutionHeight);
    const Vec2 center(centerX, centerY);
    const glm::ivec2 low((Vec2(marginLeft, marginBottom) + center) * toPixels);
    const glm::ivec2 high((Vec2(marginRight, marginTop) - center) * toPixels);
    view->_webViewObject->SetMargins(low.x, high.y, high.x, low.y);
    return view;
}

void WebView::OnCreate() {
    _webViewObject = GetObject().AddComponent<HtmlView>();
    _webViewObject->SetUserAgent(UserAgent::MakeUserAgent());
    _webViewObject->SetMessageHandler([this](const std::string& message) { CallbackFromJS(message); });
    _webViewObject->SetFetcher([this](const std::string& url, const std::string& userAgent, HtmlView::Reply reply) {
        StartRoutine(Fetch(url, userAgent, std::move(reply)));
    });
}

void WebView::Open() {
    _webViewObject->SetVisible(true);
    LoadURL(_openUrl);
}

void WebView::LoadURL(const std::string& url) { _webViewObject->LoadUrl(CommonDefine::GetWebViewUrl(url)); }

void WebView::CallbackFromJS(const std::string& message) {
    if (!_webViewObject->Url().starts_with(CommonDefine::GetServerUrl("/"))) return;
    const std::vector<std::string> parts = Split(message, ':');
    // `banner:42` passes 42 on; further parts are ignored, and an id that does not parse is
    // dropped.
    if (parts.size() < 2 || parts[0] != "banner") return;
    if (const auto id = TryParse<uint32_t>(parts[1])) Call(_onClickedBanner, *id);
}

// Takes its arguments by value, as the routine goes on after the call that started it. A failure
// is answered too, with no body.
Routine WebView::Fetch(std::string url, std::string userAgent, HtmlView::Reply reply) {
    const HttpsFetch fetch(std::move(url), std::move(userAgent));
    co_await NextFrame();
    co_await Until([&] { return fetch.IsDone(); });
    if (fetch.Result().IsOk()) co_return reply(fetch.Result().body);
    Log::Warning("A web page could not be fetched: {}", fetch.Result().error);
    reply(std::nullopt);
}

}  // namespace veltrune
