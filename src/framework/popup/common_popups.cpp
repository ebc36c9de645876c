#include "framework/popup/common_popups.h"

#include "engine/scene/template_registry.h"
#include "engine/transport/https.h"
#include "engine/ui/label.h"
#include "framework/game_utils.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "net/web_view.h"

namespace veltrune {
namespace {

/// In front of the page, which is drawn at 100 of the same sorting layer.
constexpr int kLoadingMarkOrder = 101;

template <class Popup>
Ref<Popup> CreateWithMessage(std::string_view path, const std::string& message) {
    const Ref<Popup> popup = WidgetManager::CreateTemplate<Popup>(path);
    // On the second UI camera, so that nothing of the page it opens over, such as the card shop's poster, stands in
    // front of it.
    popup->SetLayerAllChildren(LayerKind::kUI2);
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    popup->ReplaceTextString("Popup/Label", message);
    return popup;
}

}  // namespace

// CommonPopup

Ref<CommonPopup> CommonPopup::Create(const std::string& label) {
    return CreateWithMessage<CommonPopup>("UI/Common/CommonPopup", label);
}

bool CommonPopup::Init() {
    SetCloseButton();
    return true;
}

Ref<Label> CommonPopup::MessageLabel() const { return GetChildren<Label>("Popup/Label"); }

void CommonPopup::SetCloseButtonValue(const WidgetCommonSprite::Values& sprite, const WidgetCommonColor::Values& color,
                                      const std::string& text) {
    ReplaceSprite("Popup/CloseButton", sprite._spriteName);
    ReplaceTextString("Popup/CloseButton/Label", text);
    ReplaceTextColor("Popup/CloseButton/Label", color._textColor);
    ReplaceTextEffectColor("Popup/CloseButton/Label", color._effectColor);
}

// CommonButtonPopup

Ref<CommonButtonPopup> CommonButtonPopup::Create(const std::string& label, const std::string& buttonLabel) {
    const int lines = CountLine(label) + (buttonLabel.empty() ? 0 : 1);
    const char* path = lines < 5   ? "UI/Common/CommonButtonPopupSmall"
                       : lines < 9 ? "UI/Common/CommonButtonPopup"
                                   : "UI/Common/CommonButtonPopupBig";
    const auto popup = CreateWithMessage<CommonButtonPopup>(path, label);
    popup->ReplaceTextString("Popup/AddButton/Label", buttonLabel);
    return popup;
}

int CommonButtonPopup::CountLine(std::string_view s) { return 1 + static_cast<int>(std::ranges::count(s, '\n')); }

bool CommonButtonPopup::Init() {
    SetCloseButton();
    return true;
}

void CommonButtonPopup::SetPopupButtonCallback(Action callback) {
    SetButtonMotionAndCallback("Popup/AddButton", std::move(callback));
}

void CommonButtonPopup::DeleteAddButton() {
    GetChildren("Popup/AddButton").DestroySceneObject();
    GetChildren("Popup/Label").SetLocalPositionY(0);
}

// CommonWebView

Ref<CommonWebView> CommonWebView::Create(const std::string& url) {
    const auto browser = WidgetManager::CreateTemplate<CommonWebView>("UI/Common/CommonWebView");
    browser->Setup(url);
    return browser;
}

Ref<CommonWebView> CommonWebView::CreateAsHelp(const std::string& userUuid, uint32_t helpId) {
    return Create("/help/index.php?id=" + https::Escape(userUuid) + "&help_id=" + std::to_string(helpId));
}

void CommonWebView::Setup(const std::string& url) {
    const bool isTall = GameUtils::IsSuperRetina();
    _webView = WebView::Create(url, 0, 0, 0, 0, isTall ? 170 : 0, isTall ? 300 : 156);

    const Action goBack = _webView->Bind(&WebView::GoBack);
    SetButtonMotionAndCallback("Popup/WebViewFooter/BackButton", goBack, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("Popup/WebViewFooter/ReloadButton", _webView->Bind(&WebView::Reload));
    SetCloseButton("Popup/WebViewFooter/CloseButton");
    // On the first page there is nothing to go back to, and the key leaves the browser as its close button does.
    SetBackKeyCallback(Bind([this] { _webView && _webView->CanGoBack() ? _webView->GoBack() : Close(); }));
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

void CommonWebView::SetBannerCallback(std::function<void(uint32_t)> onClickedBanner) {
    _webView->SetBannerCallback(std::move(onClickedBanner));
}

void CommonWebView::LoadURL(const std::string& url) { _webView->LoadURL(url); }

// Without the base's step the browser never counts as fully open, so a tap on its mask does not close it.
void CommonWebView::CallbackOpen() {
    _webView->Open();
    StartRoutine(MarkLoading());
}

// The page stays empty until its reply has come, which on a slow line is long. The mark leaves the buttons free,
// so that the player may close a page that does not come.
Routine CommonWebView::MarkLoading() {
    // A closed browser's view goes only at the end of the frame, and its page may still be on the way until then.
    while (_webView && !_webView->IsDoomed()) {
        if (!_webView->IsLoading()) {
            RemoveLoadingMark();
        } else if (!_loadingMark) {
            _loadingMark = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DSignal>();
            _loadingMark->SetSortingOrderAllChildren(kLoadingMarkOrder);
            _loadingMark->Play();
        }
        co_await NextFrame();
    }
    RemoveLoadingMark();
}

void CommonWebView::RemoveLoadingMark() {
    if (const Ref<Anim2DSignal> mark = std::exchange(_loadingMark, nullptr)) mark->DestroySceneObject();
}

void CommonWebView::Close() {
    // The page's backdrop goes with the page, or it would stand empty over the screen while the popup closes.
    GetChildren("Popup/WebViewFooter").SetActive(false);
    GetChildren("Popup/Page").SetActive(false);
    if (_webView) _webView->GetObject().Destroy();
    RemoveLoadingMark();
    PopupBase::Close();
    Call(_onPushedCloseButton);
}

void CommonWebView::OnDestroy() {
    if (_webView) _webView->GetObject().Destroy();
    RemoveLoadingMark();
    PopupBase::OnDestroy();
}

VELTRUNE_COMPONENT(CommonPopup);
VELTRUNE_COMPONENT(CommonButtonPopup);
VELTRUNE_COMPONENT(CommonWebView);

}  // namespace veltrune
