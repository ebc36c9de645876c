/*
 * Moves the player through the tutorial. FinishStep reports the finished step, the server's answer
 * becomes the new progress, and the next step or the home screen follows. GotoTutorialScene starts
 * EnterStep, which loads master data, scenario files and missing downloads, and
 * GotoTutorialReplaceScene then opens the scene that belongs to the step. That method also picks
 * the _nowScenario row, which the start, skip and end scenarios of the step are read from. A
 * replay takes the same path with its own step, but StartEndScenario sends it home instead of
 * reporting.
 */
#include "data/master/master_sets.h"
#include "data/master/tutorial_master.h"
#include "engine/scene/scenes.h"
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
#include "scenes/story/scenario/scenario_manager.h"
#include "scenes/story/scenario_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/home/tutorial_home_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

using enum TutorialProgress;

// A step may have several rows, and each one is sent: kNoPlayerName sends two events. kStoryFirst
// has no row and sends none.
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
        // The answer is stored before the callback runs, so the callback already sees the new
        // step.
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
    // The finished step is captured by value, since _nowProgress has moved on by the time the
    // answer is handled. The callback runs first and the tracking after it.
    const Action onStored = [endProgress, callback] {
        Call(callback);
        TrackFinishedStep(endProgress);
    };
    HttpManager::Instance().PostWithLoading("/tutorial/set_progress.php",
                                            {{"end_progress", static_cast<int>(endProgress)}}, StoreProgress(onStored));
}

void TutorialManager::NextProgress() {
    // The step passed here has no effect: _standaloneProgress is read only while a lesson is
    // replayed.
    FinishStep([this] { GotoTutorialScene(false, kBattleFirst); });
}

void TutorialManager::NextProgressNotPrepared() {
    FinishStep([this] { GotoTutorialReplaceScene(); });
}

void TutorialManager::FinishStep(Action enterNext) {
    // A step ends once: a second ending of the same step would report the step after it as finished.
    if (std::exchange(_isReportingStep, true)) return;
    SetProgressRequest(_nowProgress, [this, enterNext] {
        // The way home enters no step that would clear the flag, so it is cleared here.
        _isReportingStep = false;
        // Tests the step from the answer, not the one just reported. After kBattleFirst an answer
        // of kBattleSecond enters that lesson, while kAllClear goes home.
        if (IsExistsNextTutorial()) return enterNext();
        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
    });
}

void TutorialManager::GotoTutorialScene(bool standalone, TutorialProgress progress) {
    // A report whose answer never came would otherwise keep the step entered now from ever being
    // reported.
    _isReportingStep = false;
    _tutorialStandalone = standalone;
    _standaloneProgress = progress;
    // This owner outlives the scene that asks.
    SceneTransitionManager::Instance()->StartRoutine(EnterStep());
}

// False during a replay even if the stored step is a download step, so that a replay never reports
// it.
bool TutorialManager::IsDownloadStep() const {
    return !_tutorialStandalone && (_nowProgress == kDownloadFirst || _nowProgress == kDownloadSecond);
}

Routine TutorialManager::EnterStep() {
    co_await NextFrame();
    const auto loading = NowLoading::Show();
    MasterSets::RequestTutorial();
    // IsError is meaningful only after the requests have settled, so each round of requests is
    // awaited before it is checked.
    co_await Until(AreRequestsSettled);
    if (HttpManager::Instance().IsError()) {
        if (loading) loading->DestroySceneObject();
        co_return;
    }

    // The scenario files must be in place before a scenario scene can open, in a replay too.
    ScenarioManager::CopyFromStreamingAssets();
    co_await Until(ScenarioManager::IsReady);

    std::shared_ptr<FileDownloader> downloader;
    // A replay asks for no download list. Its downloader stays null, and the routine goes straight
    // on to the lesson.
    if (!_tutorialStandalone) {
        downloader = std::make_shared<FileDownloader>();
        // The later step is tested first, because it would also pass the second test. The
        // comparisons need the enum values to rise in step order. Lessons after kDownloadFirst
        // check the tutorial list again, not just the download step itself.
        if (_nowProgress >= kDownloadSecond) {
            TitleSceneManager::GetDownloadListRoutine(downloader);
        } else if (_nowProgress >= kDownloadFirst) {
            TitleSceneManager::GetTutorialDownloadListRoutine(downloader);
        }
        co_await Until(AreRequestsSettled);
    }
    if (loading) loading->DestroySceneObject();
    if (HttpManager::Instance().IsError()) co_return;

    if (downloader && downloader->NeedsDownload()) {
        const auto popup = ConfirmDownloadPopup::Create(
            downloader, [this] { IsDownloadStep() ? NextProgressNotPrepared() : GotoTutorialReplaceScene(); });
        // Closing the prompt leads back to the title, since the step cannot go on without the
        // files.
        popup->SetCloseCallback(TitleSceneManager::ReplaceScene);
        // Between two steps nothing is left on the screen, so the prompt stands where the first one stood.
        if (Scenes::CurrentName() != "TitleScene") popup->StandOnTitleScenery();
        // The title's scenery behind it must not make the lessons look lost.
        if (_nowProgress >= kDownloadSecond) {
            popup->SayWhy(
                "レッスンはすべて終わり、記録されました。\nホーム画面やストーリーで使うデータを\nダウンロードします。");
        }
        popup->Open();
        co_return;
    }
    // With nothing to download, a download step is already complete and is reported without a
    // prompt. NextProgress then comes back through this routine for the step after it.
    IsDownloadStep() ? NextProgress() : GotoTutorialReplaceScene();
}

void TutorialManager::GotoTutorialReplaceScene() {
    _isReportingStep = false;
    const TutorialProgress progress = GetNowProgress();
    // Looked up again on each entry, and for the replayed step during a replay. IsSkipScenario,
    // IsEndScenario and StartEndScenario all rely on this row.
    _nowScenario = TutorialScenarioMaster::Instance().GetValueFromTutorialProgress(progress);
    switch (progress) {
        case kNoPlayerName: return TitleSceneManager::ReplaceScene();
        // This step has no battle, so the end of its start scenario is the end of the step.
        case kStoryFirst: return StartStepScenario([this] { StartEndScenario(); });
        case kBattleFirst: return StartStepScenario([this] { StartBattleFirst(); });
        case kBattleSecond: return StartStepScenario([this] { StartBattleSecond(); });
        case kBattleThird: return StartStepScenario([this] { StartBattleThird(); });
        case kHomeGuide: return TutorialHomeSceneManager::ReplaceScene();
        // Download steps have no scene of their own; EnterStep deals with them.
        default: return;
    }
}

void TutorialManager::StartStepScenario(Action endAction) {
    // Without its scenario the step cannot be played; the title lets the player try again.
    if (!_nowScenario) return FailStep("tutorial_scenario_master");
    // The lambda holds its own reference, so the skip stays tied to this step's row even if
    // _nowScenario changes.
    const auto row = _nowScenario;
    const Action skipAction = [this, row, endAction] {
        // An id of 0 means that there is no skip scenario. With start 101 and skip 102, skipping
        // 101 opens 102, and both the end and a skip of 102 run endAction. With skip 0, endAction
        // runs at once.
        if (row->_skipScenarioId == 0) return endAction();
        GotoScenarioScene(row->_skipScenarioId, endAction, nullptr);
    };
    GotoScenarioScene(row->_startScenarioId, endAction, skipAction);
}

void TutorialManager::FailStep(std::string_view table) {
    Log::Error("{} has no row for the tutorial step {}", table, static_cast<int>(GetNowProgress()));
    const auto popup = CommonPopup::Create("チュートリアルのデータを読み込めませんでした。\nタイトルに戻ります。");
    popup->SetCloseEndCallback(TitleSceneManager::ReplaceScene);
    popup->Open();
}

void TutorialManager::StartBattleFirst() { StartBattle(true); }

void TutorialManager::StartBattleSecond() { StartBattle(false); }

// The first two lessons fix who begins; this one draws it anew each time it is started.
void TutorialManager::StartBattleThird() { StartBattle(Random::Cosmetic().Range(0, 2) == 1); }

void TutorialManager::StartBattle(bool firstTurn) {
    const TutorialProgress progress = GetNowProgress();
    const TutorialDeckMaster& decks = TutorialDeckMaster::Instance();
    const auto mine = decks.TryGetValue(static_cast<uint32_t>(progress), static_cast<uint32_t>(PlayerCamp::kMy));
    const auto theirs = decks.TryGetValue(static_cast<uint32_t>(progress), static_cast<uint32_t>(PlayerCamp::kEnemy));
    // Both rows are checked before the scene is replaced, so a gap in the data ends in the popup
    // and not in a half-built battle.
    if (!mine || !theirs) return FailStep("tutorial_deck_master");
    // Only the last lesson is played against the computer's own judgement.
    const bool isFree = progress == kBattleThird;
    TutorialBattleSceneManager::ReplaceSceneForTutorial(
        mine->GetDeck(), theirs->GetDeck(), mine->_skinId, theirs->_skinId, mine->_sleeveId, theirs->_sleeveId,
        mine->_matId, theirs->_matId, firstTurn, isFree ? theirs->_commonAiId : 0, isFree ? theirs->_classAiId : 0,
        isFree ? theirs->_aiStrengthId : 0);
}

void TutorialManager::StartEndScenario() {
    // The way on is chosen now, before the end scenario plays, and is handed to it as its end
    // action.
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
    // Recorded before the scene changes, because IsSkipScenario and IsEndScenario compare this id
    // with the ids in the row.
    _playingScenarioID = scenarioID;
    ScenarioSceneManager::ReplaceScene(scenarioID, std::move(scenarioEndCallback), std::move(scenarioSkipCallback),
                                       true);
}

}  // namespace veltrune
