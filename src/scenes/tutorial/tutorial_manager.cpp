#include "scenes/tutorial/tutorial_manager.h"

#include <algorithm>
#include <charconv>

#include "data/data_manager.h"
#include "data/master/tutorial_master.h"
#include "engine/storage/preferences.h"
#include "framework/framework.h"
#include "scenes/tutorial/tutorial_description_popup.h"

namespace veltrune {

namespace {

using enum TutorialProgress;

constexpr TutorialProgress kSteps[] = {kNoPlayerName, kDownloadFirst, kStoryFirst,     kBattleFirst,
                                       kBattleSecond, kBattleThird,   kDownloadSecond, kHomeGuide};

constexpr std::pair<std::string_view, TutorialDescription> kSceneDescriptions[] = {
    {"PracticeScene", TutorialDescription::kBattleSinglePractice},
    {"StoryScene", TutorialDescription::kBattleSingleStory},
    {"DeckMainScene", TutorialDescription::kBookDeck},
    {"EditDeckScene", TutorialDescription::kBookDeckEdit},
};

int64_t BitOf(TutorialDescription flg) { return int64_t{1} << static_cast<int>(flg); }

}  // namespace

TutorialManager::TutorialManager()
    : _nowProgress(TutorialProgress{Preferences::GetInt(DataManager::kTUTORIALKey, static_cast<int>(kNoPlayerName))}) {
    LoadDescFlg();
}

bool TutorialManager::IsPassedProgress(TutorialProgress progress) const {
    return GetNowProgress() > progress || GetNowProgress() == kAllClear;
}

bool TutorialManager::IsExistsNextTutorial() const { return std::ranges::count(kSteps, _nowProgress) > 0; }

bool TutorialManager::IsSkipScenario() const {
    return _nowScenario && _playingScenarioID == _nowScenario->_skipScenarioId;
}

bool TutorialManager::IsEndScenario() const {
    return _nowScenario && _playingScenarioID == _nowScenario->_endScenarioId;
}

void TutorialManager::SetNowProgress(TutorialProgress progress) {
    if (std::exchange(_nowProgress, progress) == progress) return;
    Preferences::SetInt(DataManager::kTUTORIALKey, static_cast<int>(progress));
    Preferences::Save();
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
    if (IsDescFlg(flg)) return;
    _descriptionFlgs |= BitOf(flg);
    SaveDescFlg();
}

void TutorialManager::LoadDescFlg() {
    // A damaged value only brings the pictures back.
    const std::string text = Preferences::GetString(DataManager::kTUTORIALDESCRIPTIONKey, "0");
    std::from_chars(text.data(), text.data() + text.size(), _descriptionFlgs);
}

void TutorialManager::SaveDescFlg() const {
    Preferences::SetString(DataManager::kTUTORIALDESCRIPTIONKey, std::to_string(_descriptionFlgs));
    Preferences::Save();
}

}  // namespace veltrune
