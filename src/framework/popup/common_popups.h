#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/popup/popup_base.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

class Anim2DSignal;
class Label;
class WebView;

/// A message with a close button. The caller opens it.
class CommonPopup : public PopupBase {
public:
    static Ref<CommonPopup> Create(const std::string& label);

    Ref<Label> MessageLabel() const;
    void SetCloseButtonValue(const WidgetCommonSprite::Values& sprite, const WidgetCommonColor::Values& color,
                             const std::string& text);

protected:
    bool Init() override;
};

/// A message with a close button and one more, in the size that fits. The caller opens it.
class CommonButtonPopup : public PopupBase {
public:
    static Ref<CommonButtonPopup> Create(const std::string& label, const std::string& buttonLabel);
    static int CountLine(std::string_view s);

    /// The extra button does not close the popup by itself.
    void SetPopupButtonCallback(Action callback);
    void DeleteAddButton();

protected:
    bool Init() override;
};

/// The in-game browser. It opens itself; the back key goes back a page. Urls are paths below the server's "/webview".
class CommonWebView : public PopupBase {
public:
    static Ref<CommonWebView> Create(const std::string& url);
    static Ref<CommonWebView> CreateAsHelp(const std::string& userUuid, uint32_t helpId);

    void SetCloseButtonCallback(Action onPushedCloseButton) { _onPushedCloseButton = std::move(onPushedCloseButton); }
    void SetBannerCallback(std::function<void(uint32_t bannerId)> onClickedBanner);
    void LoadURL(const std::string& url);
    void Close() override;
    void OnDestroy() override;

protected:
    void CallbackOpen() override;

private:
    void Setup(const std::string& url);
    Routine MarkLoading();
    void RemoveLoadingMark();

    Ref<WebView> _webView;
    Action _onPushedCloseButton;
    Ref<Anim2DSignal> _loadingMark;
};

}  // namespace veltrune
