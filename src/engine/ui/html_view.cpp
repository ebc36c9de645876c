/*
 * Shows web pages in a clipped, scrolling window and keeps the history of visited addresses.
 * Loading, going back and going forward set the position in the history and end in Reload, which
 * fetches the HTML and hands it to the page. The page then calls back for its pictures and for
 * clicked links, and a followed link may start the next load.
 */
#include "engine/ui/html_view.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/platform/device.h"
#include "engine/scene/screen.h"
#include "engine/ui/html_page.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"

namespace veltrune {
namespace {

constexpr std::string_view kMessageScheme = "game:";
constexpr int kSortingOrder = 100;

}  // namespace

void HtmlView::OnCreate() {
    // Over every popup, but under the curtain and the system's messages.
    _frame = Object::Create("Frame", GetObject());
    _frame->SetLayer(Layer::kUI2);
    _frame->SetActive(false);
    const Ref<Object> window = Object::Create("Window", _frame);
    const Ref<Panel> panel = window->AddComponent<Panel>();
    panel->SetClipping(Panel::Clipping::kRectangle);
    panel->SetSortingLayer(SortingLayer::kSecondUILayer);
    panel->SetSortingOrder(kSortingOrder);
    _scroll = window->AddComponent<ScrollView>();

    _page = Object::Create("Page", window)->AddComponent<HtmlPage>();
    _page->onLink = Bind(&HtmlView::FollowLink);
    _page->onPictureWanted = Bind(&HtmlView::FetchPicture);
    // Uses the frame, the scroll view and the page, so it can only run once all three exist.
    SetMargins(0, 0, 0, 0);
    FitCollider(_page->GetObject());
}

void HtmlView::SetMargins(int left, int top, int right, int bottom) {
    const Vec2 low = UiRoot::ScreenToUi(Vec2(left, bottom));
    const Vec2 high = UiRoot::ScreenToUi(Screen::Size() - Vec2(right, top));
    // Margins that leave no room still give a window of one unit each way.
    const Vec2 size = glm::max(high - low, Vec2(1));
    const Vec3 origin = UiRoot::Current() ? UiRoot::Current()->GetObject().Position() : Vec3(0);
    // Dividing by the object's own world scale cancels it, so that the window's size depends on
    // the margins alone.
    _frame->SetLocalScale(1 / UiRoot::kUnitsPerWorldUnit / GetObject().WorldScale());
    _frame->SetPosition(origin + Vec3((low + high) / 2.0f, 0) / UiRoot::kUnitsPerWorldUnit);
    _scroll->GetPanel().SetSize(size);
    // The page hangs from its top left corner, which goes to that of the window, whose origin is
    // in the middle.
    _page->GetObject().SetLocalPosition({-size.x / 2, size.y / 2, 0});
    _page->SetViewport(size);
    _scroll->ResetPosition();
}

void HtmlView::SetVisible(bool visible) { _frame->SetActive(visible); }

std::string HtmlView::Url() const { return _position < 0 ? "" : _history[_position]; }

std::string HtmlView::PageText() const { return _page->Text(); }
std::vector<std::string> HtmlView::PageLines() const { return _page->Lines(); }

void HtmlView::LoadUrl(std::string url) {
    if (url != Url()) {
        // Drops what lay ahead: with A, B and C visited and A shown, loading D leaves A and D. On
        // the first load the position goes from -1 to 0.
        _history.resize(++_position);
        _history.push_back(std::move(url));
    }
    Reload();
}

void HtmlView::GoBack() {
    if (!CanGoBack()) return;
    --_position;
    Reload();
}

void HtmlView::GoForward() {
    if (!CanGoForward()) return;
    ++_position;
    Reload();
}

void HtmlView::Reload() {
    if (_position < 0) return;
    ++_loadNumber;
    // Replies to earlier loads are dropped before they count down, so the count has to start over
    // here.
    _pendingCount = 0;
    Fetch(Url(), [this](std::optional<std::string> html) {
        _page->Show(html.value_or(fmt::format("<p style='text-align:center;margin-top:4em'>{}</p>", _errorText)));
        _scroll->ResetPosition();
    });
}

void HtmlView::Fetch(const std::string& url, Reply reply) {
    // Without a fetcher the answer is nothing, at once, and Reload then shows the error text.
    if (!_fetcher) return reply(std::nullopt);
    ++_pendingCount;
    Call(_fetcher, url, _userAgent, Bind([this, number = _loadNumber, reply](std::optional<std::string> body) {
             if (number != _loadNumber) return;
             --_pendingCount;
             reply(std::move(body));
         }));
}

void HtmlView::FetchPicture(const std::string& source) {
    // The user agent names the player, so it goes to no other site.
    const std::string url = ResolveUrl(Url(), source);
    if (!IsSameSite(url, Url())) return;
    Fetch(url, [this, source](std::optional<std::string> png) {
        // Filed under the page's own spelling and not the resolved address, as that is the key the
        // page looks it up by.
        if (png) _page->SetPicture(source, Texture::FromPng(source, std::move(*png)));
    });
}

void HtmlView::FollowLink(const std::string& target) {
    // Tested before resolving, as this is no address: "game:shop" sends "shop".
    if (target.starts_with(kMessageScheme)) return Call(_onMessage, target.substr(kMessageScheme.size()));
    if (target.starts_with('#')) return;
    const std::string url = ResolveUrl(Url(), target);
    if (!IsSameSite(url, Url())) return Device::OpenUrl(url);
    LoadUrl(url);
}

}  // namespace veltrune
