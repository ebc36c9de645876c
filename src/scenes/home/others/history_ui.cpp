#include "scenes/home/others/history_ui.h"

#include <algorithm>
#include <array>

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
    std::string digits = std::to_string(std::abs(static_cast<int64_t>(count)));
    for (auto at = std::ssize(digits) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return (count < 0 ? "-" : "") + digits + "個";
}

/// A list of entries, each an object whose texts are strings. Anything else reads as no list at all.
bool IsReadable(const Json& entities) {
    const auto isEntry = [](const Json& entry) {
        static constexpr std::array kTexts{"subject", "description", "created_on"};
        return entry.is_object() && std::ranges::all_of(kTexts, [&](const char* key) {
                   const Json& text = Member(entry, key);
                   return text.is_string() || text.is_null();
               });
    };
    return entities.is_array() && std::ranges::all_of(entities, isEntry);
}

}  // namespace

void OthersHistoryUI::Setup(Action onBack) {
    Init(std::vector<std::string>{"DiamondInfoButton", "PurchasedHistoryButton", "ReceivedHistoryButton"}, 1);
    SetUIChangeButtonCallback(0, &OthersHistoryUI::OnPushedDiamondInfoButton, false);
    SetUIChangeButtonCallback(1, Bind([this] { Call(_onPushedPurhcasedHistoryButton); }), false);
    SetUIChangeButtonCallback(2, Bind([this] { Call(_onPushedReceivedHistoryButton); }), false);
    SetBackButtonCallback(std::move(onBack));
}

void OthersHistoryUI::OnPushedDiamondInfoButton() { HaveDiamondInfoPopup::Create()->Open(); }

void HistoryListUI::Bootstrap(Action onBack) {
    Init(std::vector<std::string>{"Container"}, 1);
    _scrollView = GetChildren<ScrollView>("Container/Scroll View");
    SetOnPageOpen(Bind(&HistoryListUI::OnPageOpen));
    SetOnPageClose(Bind(&HistoryListUI::OnPageClose));
    SetBackButtonCallback(std::move(onBack));
}

void HistoryListUI::OnPageOpen() {
    GetChildren("Container/Empty").SetActive(false);
    _isWaiting = true;
    const auto onReply = [self = Ref(this), visit = ++_visit](const Json& reply) {
        if (self && self->_visit == visit) self->RefreshUI(Member(reply, "entities"));
        return true;
    };
    HttpManager::Instance().Post(std::string(_source.path), onReply);
    Delay(kSlideTime, [this] {
        if (_isWaiting) _nowLoading = NowLoading::Show();
    });
}

void HistoryListUI::OnPageClose() {
    ++_visit;
    StopLoading();
    Delay(kSlideTime, [this] { _scrollView->GetObject().DestroyChildren(); });
}

void HistoryListUI::RefreshUI(const Json& entities) {
    StopLoading();
    if (!IsReadable(entities) || entities.empty()) return GetChildren("Container/Empty").SetActive(true);

    float y = 0;
    for (const Json& entry : entities) {
        const SceneObject cell =
            WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Others/HistoryUICell", _scrollView->GetObject());
        cell.SetLocalPosition(0, y);
        y -= kCellPitch;
        const std::string description = ReplaceAll(TextAt(entry, "description"), "#n", "");
        ReplaceTextString(cell.GetChildren("SubjectLabel"), TextAt(entry, "subject"));
        ReplaceTextString(cell.GetChildren("DescriptionLabel"),
                          fmt::format(fmt::runtime(_source.description), description));
        ReplaceTextString(cell.GetChildren("CreatedOnLabel"),
                          fmt::format(fmt::runtime(_source.createdOn), TextAt(entry, "created_on")));
    }
    _scrollView->ResetPosition();
    if (IsOpened()) SlideX(GetChildren("Container"), kSlideInPosX, 0)->onFinished.Set(nullptr);
}

void HistoryListUI::StopLoading() {
    _isWaiting = false;
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

Ref<HaveDiamondInfoPopup> HaveDiamondInfoPopup::Create() {
    const auto popup =
        WidgetManager::CreateTemplate<HaveDiamondInfoPopup>("UI/Scenes/HomeScene/Others/HaveDiamondInfoPopup");
    popup->SetOnClickMaskCallback([] {});
    HttpManager::Instance().Post("/user/read_diamond_info.php", [popup](const Json& reply) {
        if (!popup) return true;
        const Json amounts = Json::parse(TextOf(reply.at("output")));
        popup->UpdateUI({NumberAt(amounts, "purchased_pt"), NumberAt(amounts, "given_pt")});
        return true;
    });
    return popup;
}

void HaveDiamondInfoPopup::CallbackOpen() {
    PopupBase::CallbackOpen();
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
    if (_nowLoading) _nowLoading->DestroySceneObject();
}

VELTRUNE_COMPONENT(OthersHistoryUI);
VELTRUNE_COMPONENT(PurchasedHistoryUI);
VELTRUNE_COMPONENT(ReceivedHistoryUI);
VELTRUNE_COMPONENT(HaveDiamondInfoPopup);

}  // namespace veltrune
