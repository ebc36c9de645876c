#include "data/master/master_sets.h"
#include "data/master/tutorial_master.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/now_loading.h"
#include "net/file_downloader.h"
#include "net/http_manager.h"
#include "net/outside_services.h"
#include "net/track_event.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/download_scene_manager.h"
#include "scenes/startup/title_scene_manager.h"
#include "scenes/story/scenario_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

using enum TutorialProgress;

constexpr std::pair<TutorialProgress, const char*> kStepEvents[] = {
    {kNoPlayerName, "tutorial_input_name"},  {kNoPlayerName, "rank1"},
    {kDownloadFirst, "tutorial_datadl_01"},  {kBattleFirst, "tutorial_lesson_01"},
    {kBattleSecond, "tutorial_lesson_02"},   {kBattleThird, "tutorial_lesson_03"},
    {kDownloadSecond, "tutorial_datadl_02"}, {kHomeGuide, "tutorial_end"},
};

void TrackFinishedStep(TutorialProgress step) {
    for (const auto& [eventStep, name] : kStepEvents) {
        if (eventStep == step) TrackEvent::TrackEventSend(name, 1);
    }
    if (step == kNoPlayerName) OfferWallService::Instance().userLevel = 1;
}

HttpManager::HttpCallback StoreProgress(Action callback) {
    return [callback](const Json& reply) {
        TutorialManager::Instance().SetNowProgress(TutorialProgress{NumberAt<int>(reply, "progress")});
        Call(callback);
        return true;
    };
}

}  // namespace

void TutorialManager::CheckProgressRequest(GetProgressCallback callback) {
    HttpManager::Instance().Post("/tutorial/check_progress.php", StoreProgress(std::move(callback)));
}

void TutorialManager::SetProgressRequest(TutorialProgress endProgress, GetProgressCallback callback) {
    const Action onStored = [endProgress, callback] {
        Call(callback);
        TrackFinishedStep(endProgress);
    };
    HttpManager::Instance().PostWithLoading("/tutorial/set_progress.php",
                                            {{"end_progress", static_cast<int>(endProgress)}}, StoreProgress(onStored));
}

void TutorialManager::NextProgress() {
    FinishStep([this] { GotoTutorialScene(false, kBattleFirst); });
}

void TutorialManager::NextProgressNotPrepared() {
    FinishStep([this] { GotoTutorialReplaceScene(); });
}

void TutorialManager::FinishStep(Action enterNext) {
    SetProgressRequest(_nowProgress, [this, enterNext] {
        if (IsExistsNextTutorial()) return enterNext();
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
    });
}

void TutorialManager::GotoTutorialScene(bool standalone, TutorialProgress progress) {
    _tutorialStandalone = standalone;
    _standaloneProgress = progress;
    // This owner outlives the scene that asks.
    SceneTransitionManager::Instance()->StartRoutine(EnterStep());
}

bool TutorialManager::IsDownloadStep() const {
    return !_tutorialStandalone && (_nowProgress == kDownloadFirst || _nowProgress == kDownloadSecond);
}

Routine TutorialManager::EnterStep() {
    const auto loading = NowLoading::Show();
    co_await NextFrame();
    MasterSets::RequestTutorial();
    co_await Until(AreRequestsSettled);

    const auto downloader = std::make_shared<FileDownloader>();
    if (HttpManager::Instance().IsWait() && !_tutorialStandalone) {
        if (_nowProgress >= kDownloadSecond) {
            TitleSceneManager::GetDownloadListRoutine(downloader);
        } else if (_nowProgress >= kDownloadFirst) {
            TitleSceneManager::GetTutorialDownloadListRoutine(downloader);
        }
        co_await Until(AreRequestsSettled);
    }
    if (loading) loading->DestroySceneObject();
    if (HttpManager::Instance().IsError()) co_return;

    if (!downloader->NeedsDownload()) co_return IsDownloadStep() ? NextProgress() : GotoTutorialReplaceScene();
    const auto popup = ConfirmDownloadPopup::Create(
        downloader, [this] { IsDownloadStep() ? NextProgressNotPrepared() : GotoTutorialReplaceScene(); });
    popup->SetCloseCallback(TitleSceneManager::ReplaceScene);
    popup->Open();
}

void TutorialManager::GotoTutorialReplaceScene() {
    _nowScenario = TutorialScenarioMaster::Instance().GetValueFromTutorialProgress(GetNowProgress());
    if (GetNowProgress() == kNoPlayerName) return TitleSceneManager::ReplaceScene();
    // TODO: the opening story, the three lessons and the guide to the home screen, with the copy of the packaged
    // scenarios before them. Until they exist, each of these steps is reported as finished as soon as it is entered.
    if (_tutorialStandalone) return CommonPopup::Create("チュートリアルは準備中です。")->Open();
    NextProgress();
}

void TutorialManager::StartEndScenario() {
    const Action next = _tutorialStandalone ? Action([] {
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kTutorial);
    })
                                            : Action([this] { NextProgress(); });
    if (_nowScenario && _nowScenario->_endScenarioId != 0) {
        return GotoScenarioScene(_nowScenario->_endScenarioId, next, nullptr);
    }
    next();
}

void TutorialManager::GotoScenarioScene(uint32_t scenarioID, Action scenarioEndCallback, Action scenarioSkipCallback) {
    _playingScenarioID = scenarioID;
    ScenarioSceneManager::ReplaceScene(scenarioID, std::move(scenarioEndCallback), std::move(scenarioSkipCallback),
                                       true);
}

}  // namespace veltrune
