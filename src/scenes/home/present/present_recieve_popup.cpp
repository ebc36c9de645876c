/*
 * Opens a popup that lists received rewards, one row for each name. The reward text is split and
 * totalled into at most ten lines, the unused rows are hidden, and the frame shrinks by their
 * height. This is finished before the popup opens.
 */
#include "scenes/home/present/present_recieve_popup.h"

#include "data/ordered_map.h"
#include "framework/framework.h"
#include "scenes/cards/reward/reward_utils.h"

namespace veltrune {
namespace {

constexpr size_t kMaxRows = 10;
constexpr float kRowHeight = 100;

std::vector<std::string> ReceiptLines(const std::string& itemFormats) {
    OrderedMap<std::string, uint64_t> totals;
    for (const std::string& reward : Split(itemFormats, ',')) {
        // Skips the empty pieces that a doubled or trailing comma can leave.
        if (reward.empty()) continue;
        // The shown name is the key, so 3 and 5 of the same name become one line with 8.
        totals[RewardUtils::GetRewardNameFromItemFormat(reward)] += RewardUtils::GetNumberFromItemFormat(reward);
    }
    std::vector<std::string> lines;
    for (const auto& [name, total] : totals) lines.push_back(fmt::format("{} ×{}", name, total));
    if (lines.size() > kMaxRows) {
        // The last row stands for all remaining kinds. With 12 kinds, nine are named and the tenth
        // row counts the other 3.
        lines[kMaxRows - 1] = fmt::format("ほか{}種類", lines.size() - (kMaxRows - 1));
        lines.resize(kMaxRows);
    }
    return lines;
}

}  // namespace

void PresentRecievePopup::Show(const std::string& itemFormats, PopupKind kind, Action onClosed) {
    const auto popup = WidgetManager::CreateTemplate<PresentRecievePopup>("UI/Scenes/HomeScene/PresentRecievePopup");
    popup->Init(itemFormats, kind);
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
}

void PresentRecievePopup::Init(const std::string& itemFormats, PopupKind kind) {
    if (kind != PopupKind::kPresent) ReplaceTextString("Popup/Label", "報酬を受け取りました。");
    const std::vector<std::string> lines = ReceiptLines(itemFormats);
    for (size_t i = 0; i < kMaxRows; ++i) {
        const SceneObject row = GetChildren(fmt::format("Popup/Values/{}", i));
        row.SetActive(i < lines.size());
        if (i < lines.size()) ReplaceTextString(row.GetChildren("Value"), lines[i]);
    }

    // Seven lines leave three rows unused, so the frame loses 300. The cap in ReceiptLines keeps
    // this unsigned subtraction from wrapping.
    const float shrink = (kMaxRows - lines.size()) * kRowHeight;
    const Ref<Widget> frame = GetChildren<Widget>("Popup");
    frame->SetHeight(frame->Height() - shrink);
    const auto shift = [this](const char* path, float by) {
        const SceneObject part = GetChildren(path);
        part.SetLocalPositionY(part.GetLocalPosition().y + by);
    };
    // The contents move by half the loss, towards the middle: with 300 lost, rows and label go
    // down 150 and the button goes up 150.
    shift("Popup/Values", -shrink / 2);
    shift("Popup/Label", -shrink / 2);
    shift("Popup/CloseButton", shrink / 2);
    SetCloseButton();
}

VELTRUNE_COMPONENT(PresentRecievePopup);

}  // namespace veltrune
