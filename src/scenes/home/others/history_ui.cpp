/*
 * Shows the diamonds a player holds and two histories, all fetched from the server. The menu page
 * opens the diamond popup itself and passes its other two buttons on to actions set from outside.
 * A list page asks its model for fresh entries on opening and builds cells once the reply has been
 * read; closing makes a pending reply stale and frees the cells after the slide. List page and
 * popup alike show a loading sign only if the reply is still outstanding when the sign is due.
 */
#include "scenes/home/others/history_ui.h"

#include <functional>

#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"

namespace veltrune {
namespace {

constexpr float kSlideTime = HomeSceneMovementBase::kSlideStartDelay + HomeSceneMovementBase::kSlideDuration;
constexpr float kCellPitch = 212;

/// In groups of three digits.
std::string FormatDiamonds(int count) {
    // Widened to 64 bits before the sign is removed, because the absolute value of the smallest
    // int does not fit an int.
    std::string digits = std::to_string(std::abs(static_cast<int64_t>(count)));
    // Commas go in from the right, so the positions still to come do not shift: 1234567 gets one
    // at 4 and one at 1, giving 1,234,567. The signed size matters, since two digits start at -1
    // and must end the loop.
    for (auto at = std::ssize(digits) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return (count < 0 ? "-" : "") + digits + "個";
}

}  // namespace

void OthersHistoryUI::Setup(Action onBack) {
    Init(std::vector<std::string>{"DiamondInfoButton", "PurchasedHistoryButton", "ReceivedHistoryButton"}, 1);
    SetUIChangeButtonCallback(0, &OthersHistoryUI::OnPushedDiamondInfoButton, false);
    // The action is looked up at the press, so it may be set after Setup has run.
    SetUIChangeButtonCallback(1, Bind([this] { Call(_onPushedPurhcasedHistoryButton); }), false);
    SetUIChangeButtonCallback(2, Bind([this] { Call(_onPushedReceivedHistoryButton); }), false);
    SetBackButtonCallback(std::move(onBack));
}

void OthersHistoryUI::OnPushedDiamondInfoButton() { HaveDiamondInfoPopup::Create()->Open(); }

std::optional<HistoryUI::DataCollection> HistoryUI::DataCollection::Read(const Json& reply) {
    const Json& entities = Member(reply, "entities");
    // A null list counts as an empty history, while any other value that is not an array makes the
    // reply unreadable.
    if (entities.is_null()) return DataCollection{};
    if (!entities.is_array()) return std::nullopt;

    DataCollection list;
    for (const Json& entry : entities) {
        // One malformed entry rejects the whole reply, so a partial list is not shown as if it
        // were complete.
        if (!entry.is_object()) return std::nullopt;
        Data& data = list.entities.emplace_back();
        for (const auto& [key, text] : {std::pair{"subject", &data.subject},
                                        {"description", &data.description},
                                        {"created_on", &data.created_on}}) {
            const Json& value = Member(entry, key);
            if (!value.is_string() && !value.is_null()) return std::nullopt;
            *text = TextOf(value);
        }
    }
    return list;
}

void HistoryUI::Model::Fetch(const std::string& path, Action onFetched) {
    // The callback holds the model weakly, so a reply that outlives it is ignored. The model must
    // be owned by a shared_ptr, or this reference is empty from the start.
    HttpManager::Instance().Post(path, [model = weak_from_this(), onFetched](const Json& reply) {
        if (const auto self = model.lock()) {
            // An unreadable reply replaces the old list with nothing and still runs onFetched, so
            // the page can end its wait.
            self->_dataCollection = DataCollection::Read(reply);
            Call(onFetched);
        }
        return true;
    });
}

void HistoryListUI::Bootstrap(Action onBack) {
    _containerTransform = GetChildren("Container");
    _scrollView = _containerTransform.GetChildren<ScrollView>("Scroll View");
    _scrollBarObject = _containerTransform.GetChildren("ScrollBar");
    Init(std::vector<SceneObject>{_containerTransform}, 1);
    SetOnPageOpen(Bind(&HistoryListUI::OnPageOpen));
    SetOnPageClose(Bind(&HistoryListUI::OnPageClose));
    SetBackButtonCallback(std::move(onBack));
}

void HistoryListUI::OnPageOpen() {
    // Puts away what an earlier visit may have left on screen, until this visit's reply decides
    // between the two.
    _containerTransform.GetChildren("Empty").SetActive(false);
    _scrollBarObject.SetActive(false);
    // Set before the request goes out, so that even an immediate reply finds it set and clears it.
    _isWaiting = true;
    // The request carries the number of its visit. Opened as 1, closed as 2 and opened again as 3,
    // the page ignores the callback of request 1 and acts on that of request 3.
    std::invoke(_source.fetch, *_model, Bind([this, visit = ++_visit] {
                    if (_visit != visit) return;
                    StopLoading();
                    const HistoryUI::DataCollection* list = _model->DataCollection();
                    if (!list || list->IsEmpty()) return _containerTransform.GetChildren("Empty").SetActive(true);
                    RefreshUI(*list);
                }));
    // The sign waits until the opening slide is over, so a quick reply shows none.
    Delay(kSlideTime, [this] {
        if (_isWaiting) _nowLoading = NowLoading::Show();
    });
}

void HistoryListUI::OnPageClose() {
    ++_visit;
    StopLoading();
    // The cells and the list behind them stay for the length of the slide, so the page does not go
    // blank while it moves out.
    Delay(kSlideTime, [this] {
        _scrollView->GetObject().DestroyChildren();
        _model->Clear();
    });
}

void HistoryListUI::RefreshUI(const HistoryUI::DataCollection& list) {
    _scrollBarObject.SetActive(true);
    float y = 0;
    for (const HistoryUI::Data& entry : list) {
        const SceneObject cell =
            WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Others/HistoryUICell", _scrollView->GetObject());
        cell.SetLocalPosition(0, y);
        y -= kCellPitch;
        const std::string description = ReplaceAll(entry.Description(), "#n", "");
        ReplaceTextString(cell.GetChildren("SubjectLabel"), entry.Subject());
        // The server's text is an argument and not the format, so braces inside it are printed as
        // they are.
        ReplaceTextString(cell.GetChildren("DescriptionLabel"),
                          fmt::format(fmt::runtime(_source.description), description));
        ReplaceTextString(cell.GetChildren("CreatedOnLabel"),
                          fmt::format(fmt::runtime(_source.createdOn), entry.CreatedOn()));
    }
    _scrollView->ResetPosition();
    // The entries slide in from the start. The opening slide keeps its end, which opens the page.
    const Ref<TweenPosition> opening = _containerTransform.GetComponent<TweenPosition>();
    if (opening && opening->IsPlaying()) return opening->Restart();
    // Reached when the reply came after the opening slide had ended: the container slides in once
    // more, now with its entries.
    SlideX(_containerTransform, kSlideInPosX, 0);
}

// Runs on the reply, on closing and on destruction, so it may find no sign to remove.
void HistoryListUI::StopLoading() {
    _isWaiting = false;
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

Ref<HaveDiamondInfoPopup> HaveDiamondInfoPopup::Create() {
    const auto popup =
        WidgetManager::CreateTemplate<HaveDiamondInfoPopup>("UI/Scenes/HomeScene/Others/HaveDiamondInfoPopup");
    // Until the amounts arrive, a tap on the mask runs this empty action. UpdateUI replaces it and
    // wires the close button at the same time.
    popup->SetOnClickMaskCallback([] {});
    HttpManager::Instance().Post("/user/read_diamond_info.php", [popup](const Json& reply) {
        // The popup may have been destroyed while the request was under way.
        if (!popup) return true;
        // The amounts arrive as JSON text inside a field of the reply, hence the second parse.
        const Json amounts = Json::parse(TextOf(reply.at("output")));
        popup->UpdateUI({NumberAt(amounts, "purchased_pt"), NumberAt(amounts, "given_pt")});
        return true;
    });
    return popup;
}

void HaveDiamondInfoPopup::CallbackOpen() {
    PopupBase::CallbackOpen();
    // The reply can come before this point. UpdateUI has then cleared the flag, and no sign is put
    // up that nobody would remove.
    if (_isWaiting) _nowLoading = NowLoading::Show();
}

void HaveDiamondInfoPopup::UpdateUI(const Model& model) {
    ReplaceTextString("Popup/PurchasedCountLabel", FormatDiamonds(model.PurchasedPt()));
    ReplaceTextString("Popup/GivenCountLabel", FormatDiamonds(model.GivenPt()));
    SetOnClickMaskCallback(nullptr);
    SetButtonMotionAndCallback("Popup/CloseButton", Bind([this] { Close(); }));
    _isWaiting = false;
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

void HaveDiamondInfoPopup::OnDestroy() {
    PopupBase::OnDestroy();
    // A popup destroyed during the wait must take its sign along, because the reply will no longer
    // reach UpdateUI.
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

VELTRUNE_COMPONENT(OthersHistoryUI);
VELTRUNE_COMPONENT(PurchasedHistoryUI);
VELTRUNE_COMPONENT(ReceivedHistoryUI);
VELTRUNE_COMPONENT(HaveDiamondInfoPopup);

}  // namespace veltrune
