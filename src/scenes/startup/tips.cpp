#include "scenes/startup/tips.h"

#include "framework/framework.h"
#include "net/file_utils.h"

namespace veltrune {

namespace {

constexpr float kCrossFadeSeconds = 0.4f;

const std::vector<TipsManager::TipsData>& Tips() { return TipsManager::Instance().GetTipsList(); }

}  // namespace

TipsManager::TipsManager() {
    const std::string path = FileUtils::GetStreamingAssetsFilePath() + "/tips.json";
    for (const Json& tip : FileUtils::LoadToJson(path, FileUtils::FileType::kNone)) {
        _tipsList.push_back({TextOf(tip.at("title")), TextOf(tip.at("value"))});
    }
}

bool TipsSceneMainUI::Init() {
    if (!SceneMainUIBase::Init()) return false;
    if (Tips().empty()) {
        GetChildren("Tips").SetActive(false);
        return true;
    }
    SetButtonMotionAndCallback("Tips/LeftArrow", [this] { Turn(-1); });
    SetButtonMotionAndCallback("Tips/RightArrow", [this] { Turn(1); });
    ShowTip();
    StartTimer();
    return true;
}

void TipsSceneMainUI::Turn(int step) {
    if (std::exchange(_isFade, true)) return;
    _tipsChangeRoutine.Stop();
    FadeOut(FrontLabel("Values"), kCrossFadeSeconds);
    FadeOut(FrontLabel("Title"), kCrossFadeSeconds);

    const int count = static_cast<int>(Tips().size());
    _tipsIndex = (_tipsIndex + step + count) % count;
    _nowListIndex = 1 - _nowListIndex;
    ShowTip();
    FadeIn(FrontLabel("Values"), kCrossFadeSeconds);
    FadeIn(FrontLabel("Title"), kCrossFadeSeconds, Bind([this] {
               _isFade = false;
               StartTimer();
           }));
}

void TipsSceneMainUI::ShowTip() {
    ReplaceTextString(FrontLabel("Title"), Tips()[_tipsIndex]._title);
    ReplaceTextString(FrontLabel("Values"), Tips()[_tipsIndex]._value);
}

void TipsSceneMainUI::StartTimer() {
    _tipsChangeRoutine = DelayMethod([this] { Turn(1); }, kPageChangeSeconds);
}

std::string TipsSceneMainUI::FrontLabel(std::string_view pair) const {
    return fmt::format("Tips/{}{}", pair, _nowListIndex + 1);
}

}  // namespace veltrune
