#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/html_view.h"

namespace veltrune {

/// Shows the server's web pages over the game. Urls are paths below the API host's "/webview".
class WebView : public Behaviour {
public:
    using CallFromBannerDelegate = std::function<void(uint32_t)>;

    /// The centre and the margins are in UI units. The view stays hidden until `Open`.
    static Ref<WebView> Create(std::string url, float centerX, float centerY, int marginLeft, int marginRight,
                               int marginTop, int marginBottom);

    void Open();
    void LoadURL(const std::string& url);
    void GoBack() { _webViewObject->GoBack(); }
    bool CanGoBack() const { return _webViewObject->CanGoBack(); }
    void GoForward() { _webViewObject->GoForward(); }
    void Reload() { _webViewObject->Reload(); }
    /// A page or one of its pictures is on its way.
    bool IsLoading() const { return _webViewObject->IsLoading(); }

    void SetBannerCallback(CallFromBannerDelegate handler) { _onClickedBanner = std::move(handler); }
    /// Takes a page's message. Only pages of the API host are listened to.
    void CallbackFromJS(const std::string& message);

    void OnCreate() override;

private:
    static Routine Fetch(std::string url, std::string userAgent, HtmlView::Reply reply);

    std::string _openUrl;
    Ref<HtmlView> _webViewObject;
    CallFromBannerDelegate _onClickedBanner;
};

}  // namespace veltrune
