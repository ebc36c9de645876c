/*
 * Keeps two values in Preferences: the tutorial step and a bit set of the help pictures that were
 * opened. Both are read once in the constructor and written again as soon as they change. A write
 * that the file system refuses ends in a popup instead of an exception, and play goes on with the
 * values in memory. Some questions go through GetNowProgress, which a replay overrides, while
 * others read the stored step directly.
 */
#include "scenes/tutorial/tutorial_manager.h"

#include <algorithm>
#include <charconv>

#include "data/data_manager.h"
#include "data/master/tutorial_master.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage_errors.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "scenes/tutorial/tutorial_description_popup.h"

namespace veltrune {

namespace {

using enum TutorialProgress;

// The steps that can still be entered. kAllClear is left out, which is how FinishStep learns that
// the home screen comes next.
constexpr TutorialProgress kSteps[] = {kNoPlayerName, kDownloadFirst, kStoryFirst,     kBattleFirst,
                                       kBattleSecond, kBattleThird,   kDownloadSecond, kHomeGuide};

constexpr std::pair<std::string_view, TutorialDescription> kSceneDescriptions[] = {
    {"PracticeScene", TutorialDescription::kBattleSinglePractice},
    {"StoryScene", TutorialDescription::kBattleSingleStory},
    {"DeckMainScene", TutorialDescription::kBookDeck},
    {"EditDeckScene", TutorialDescription::kBookDeckEdit},
};

// The 1 is widened before the shift, so enum values above 31 keep their own bit. Value 3 gives 8;
// values must stay between 0 and 62.
int64_t BitOf(TutorialDescription flg) { return int64_t{1} << static_cast<int>(flg); }

/// Keeps the stored values, which stay in memory when the folder refuses them and go with the next save that it
/// takes. `what`: what was not kept, for the log and for the player; `after`: what that costs the player.
void SaveOrTell(std::string_view what, std::string_view notKept, std::string_view after) {
    try {
        Preferences::Save();
    } catch (const std::system_error& error) {
        Log::Warning("The tutorial's {} cannot be kept: {}", what, error.what());
        const bool isFull = files::IsOutOfRoom(error.code());
        const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(
            fmt::format("{}\n{}\n\n{}\n{}",
                        isFull ? "端末の空き容量が足りないため、" : "データフォルダに書き込めないため、", notKept,
                        after,
                        isFull ? "空き容量を増やしてください。" : "フォルダの書き込み権限を\n確かめてください。"),
            "");
        popup->DeleteAddButton();
        popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
        popup->SetLayerAllChildren(LayerKind::kSystemUI);
        popup->Open();
    }
}

}  // namespace

TutorialManager::TutorialManager()
    : _nowProgress(TutorialProgress{Preferences::GetInt(DataManager::kTUTORIALKey, static_cast<int>(kNoPlayerName))}) {
    LoadDescFlg();
}

bool TutorialManager::IsPassedProgress(TutorialProgress progress) const {
    // The step under way does not count as passed. kAllClear is tested on its own, so it passes
    // everything, itself included, whatever its number is.
    return GetNowProgress() > progress || GetNowProgress() == kAllClear;
}

// Reads the stored step, so a replay does not change the answer.
bool TutorialManager::IsExistsNextTutorial() const { return std::ranges::count(kSteps, _nowProgress) > 0; }

bool TutorialManager::IsSkipScenario() const {
    return _nowScenario && _playingScenarioID == _nowScenario->_skipScenarioId;
}

bool TutorialManager::IsEndScenario() const {
    return _nowScenario && _playingScenarioID == _nowScenario->_endScenarioId;
}

void TutorialManager::SetNowProgress(TutorialProgress progress) {
    // The exchange stores the new step and hands back the old one, so an answer that repeats the
    // current step writes nothing.
    if (std::exchange(_nowProgress, progress) == progress) return;
    Preferences::SetInt(DataManager::kTUTORIALKey, static_cast<int>(progress));
    // The server keeps the progress too, and gives it back at the next start.
    SaveOrTell("progress", "チュートリアルの進み具合を\n保存できませんでした。", "このまま続けられます。");
}

void TutorialManager::OpenTutorialDescription(TutorialDescription flg) {
    SetDescFlg(flg);
    TutorialDescriptionPopup::Create(flg)->Open();
}

void TutorialManager::OpenTutorialDescriptionFirstTime(TutorialDescription flg) {
    if (!IsDescFlg(flg)) OpenTutorialDescription(flg);
}

void TutorialManager::OpenTutorialDescriptionFirstTime(const SceneBase& nowScene) {
    if (const auto flg = CheckDescFlgFromScene(nowScene)) OpenTutorialDescriptionFirstTime(*flg);
}

std::optional<TutorialDescription> TutorialManager::CheckDescFlgFromScene(const SceneBase& nowScene) {
    for (const auto& [sceneName, flg] : kSceneDescriptions) {
        if (sceneName == nowScene.GetSceneName()) return flg;
    }
    return std::nullopt;
}

bool TutorialManager::IsDescFlg(TutorialDescription flg) const { return (_descriptionFlgs & BitOf(flg)) != 0; }

void TutorialManager::SetDescFlg(TutorialDescription flg) {
    // Opening a picture again from a help button stops here and does not touch the disk.
    if (IsDescFlg(flg)) return;
    _descriptionFlgs |= BitOf(flg);
    SaveDescFlg();
}

void TutorialManager::LoadDescFlg() {
    // A damaged value only brings the pictures back.
    const std::string text = Preferences::GetString(DataManager::kTUTORIALDESCRIPTIONKey, "0");
    // The text is a decimal number: pictures 0 and 3 seen are stored as "9". On text that is no
    // number, from_chars leaves the target alone, so the flags keep their initial 0.
    std::from_chars(text.data(), text.data() + text.size(), _descriptionFlgs);
}

void TutorialManager::SaveDescFlg() const {
    Preferences::SetString(DataManager::kTUTORIALDESCRIPTIONKey, std::to_string(_descriptionFlgs));
    SaveOrTell("help flags", "説明を読んだことを\n保存できませんでした。",
               "次に起動したとき、この説明が\nもう一度表示されます。");
}

}  // namespace veltrune
