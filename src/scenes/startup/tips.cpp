/*
 * Loads the packaged tips once into a singleton and shows them in a waiting scene, one at a time.
 * The view copies the texts, then turns pages by arrow or by timer; both go through Turn, which
 * cross-fades two pairs of labels. The timer runs once for each page and is started again when a
 * fade ends.
 */
#include "scenes/startup/tips.h"

#include "framework/framework.h"
#include "net/file_utils.h"

namespace veltrune {

namespace {

constexpr float kCrossFadeSeconds = 0.4f;

}  // namespace

TipsManager::TipsManager() : kOriginPath(FileUtils::GetStreamingAssetsFilePath() + "/tips.json") {
    // Read where it is packaged: a copy through the player's folder would fail on the full disk that a download
    // screen so often meets, and take the screen with it.
    for (const Json& tip : FileUtils::LoadToJson(kOriginPath, FileUtils::FileType::kNone)) {
        _tipsList.push_back({TextOf(tip.at("title")), TextOf(tip.at("value"))});
    }
}

bool TipsSceneMainUI::Init() {
    if (!SceneMainUIBase::Init()) return false;
    for (const TipsManager::TipsData& tip : TipsManager::Instance().GetTipsList()) {
        _tipsList.push_back(tip._value);
        _titleList.push_back(tip._title);
    }
    // Without tips neither the arrows nor the timer are set up, so Turn never divides by a count
    // of zero.
    if (_tipsList.empty()) {
        GetChildren("Tips").SetActive(false);
        return true;
    }
    _labelList = {GetChildren("Tips/Values1"), GetChildren("Tips/Values2")};
    _titleLabelList = {GetChildren("Tips/Title1"), GetChildren("Tips/Title2")};
    SetButtonMotionAndCallback("Tips/LeftArrow", [this] { Turn(-1); });
    SetButtonMotionAndCallback("Tips/RightArrow", [this] { Turn(1); });
    ReplaceTextString(_labelList[0], _tipsList[0]);
    ReplaceTextString(_titleLabelList[0], _titleList[0]);
    ReplaceTextString(_labelList[1], "");
    ReplaceTextString(_titleLabelList[1], "");
    StartTimer();
    return true;
}

void TipsSceneMainUI::Turn(int step) {
    // A tap during a fade is dropped; the flag falls again when the last fade-in below ends.
    if (std::exchange(_isFade, true)) return;
    _tipsChangeRoutine.Stop();
    const int count = static_cast<int>(_tipsList.size());
    // Adding the count keeps a step back from going negative: with 3 tips, index 0 and step -1
    // give (0 - 1 + 3) % 3 = 2.
    _tipsIndex = (_tipsIndex + step + count) % count;
    _nowListIndex = (_nowListIndex + 1) % 2;
    const int back = 1 - _nowListIndex;

    ReplaceTextString(_labelList[_nowListIndex], _tipsList[_tipsIndex]);
    FadeOut(_labelList[back], kCrossFadeSeconds);
    FadeIn(_labelList[_nowListIndex], kCrossFadeSeconds);
    ReplaceTextString(_titleLabelList[_nowListIndex], _titleList[_tipsIndex]);
    FadeOut(_titleLabelList[back], kCrossFadeSeconds);
    FadeIn(_titleLabelList[_nowListIndex], kCrossFadeSeconds, Bind([this] {
               _isFade = false;
               StartTimer();
           }));
}

void TipsSceneMainUI::StartTimer() {
    _tipsChangeRoutine = DelayMethod([this] { Turn(1); }, kPageChangeSeconds);
}

}  // namespace veltrune
