#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/field_card_detail.h"
#include "battle/ui/log/battle_log_popup.h"
#include "battle/ui/result/result_param.h"
#include "data/data_manager.h"
#include "data/master/story_master.h"
#include "data/user/user_class.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "fx/cutin/anim2d_result.h"
#include "net/http_manager.h"
#include "net/thread_manager.h"
#include "net/track_event.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/event/event_scene_manager.h"
#include "scenes/story/scenario_scene_manager.h"
#include "scenes/story/story_scene_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// Shown instead of the result when the server counted the battle for neither player.
constexpr char kNoResultText[] = "このバトルは無効試合となりました。\n戦績には記録されません。";

BattleResult CompareSouls() {
    const uint32_t mine = Player(kMy).GetSoul();
    const uint32_t theirs = Player(kEnemy).GetSoul();
    if (mine == theirs) return BattleResult::kDraw;
    return mine > theirs ? BattleResult::kWin : BattleResult::kLose;
}

bool IsStoryWin(BattleResult result) {
    return Battle().GetBattleKind() == BattleKind::kStory && result == BattleResult::kWin;
}

/// The reply replaces the player's rows, so this is read before the result is reported.
std::shared_ptr<ResultCutinParam> MakeResultParam(BattleResult result, bool isRetire) {
    const BattleSetup& setup = BattleSetup::Instance();
    const auto param = std::make_shared<ResultCutinParam>();
    param->resultState = result;
    param->retireFlg = isRetire;
    param->mySoul = Player(kMy).GetSoul();
    param->enemySoul = Player(kEnemy).GetSoul();
    param->mySkinId = setup._mySkinId;
    param->enemySkinId = setup._enemySkinId;
    param->playerClass = Player(kMy).GetDeckClass();

    const auto record = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(param->playerClass));
    param->prevClassLv = record->_lv;
    param->prevClassExp = record->_exp;

    if (Battle().GetBattleKind() == BattleKind::kRank) {
        const auto rank = UserRank::Instance().GetValue();
        param->prevRankId = rank->_rankId;
        param->prevRankExp = rank->_exp;
        param->prevWinCount = rank->_promotionWinCnt;
        param->prevLoseCount = rank->_promotionLoseCnt;
        param->enemyRankId = Player(kEnemy).GetRankId();
    }
    if (IsStoryWin(result)) {
        const auto chapter = UserChapter::Instance().TryGetValue(setup._chapterId);
        if (!chapter || !chapter->_isClear) param->clearChapterId = setup._chapterId;
    }
    return param;
}

void ReadChapterClear(const Json& reply, ResultParam& param) {
    DataManager::Instance().RewardFormatResponse(reply);
    if (HasMember(reply, "user_chapter")) UserChapter::Instance().SetValue(reply["user_chapter"]);
    if (HasMember(reply, "user_class")) UserClass::Instance().SetValue(reply["user_class"]);
    if (HasMember(reply, "first_clear")) TrackEvent::TrackEventSend(TextAt(reply, "first_clear"), 1);
    param.allChapterClear = NumberAt<uint32_t>(reply, "all_chapter_clear", 0) != 0;
    param.rewardOver = Member(reply, "reward_over");
    param.questClear = Member(reply, "quest_clear");
    param.addClassExp = NumberAt<uint32_t>(reply, "class_exp");
}

void GoHome(HomeSceneBattleUI::ViewKind page) { HomeSceneManager::ReplaceScene(FooterKind::kBattle, page); }

void ReturnToStory(BattleResult result) {
    const auto openChapters = [playerClass = Player(kMy).GetDeckClass()] {
        StorySceneManager::ReplaceScene(playerClass, StorySceneMainUIManager::PageKind::kChapterSelect, 0, false);
    };
    const auto chapter = ChapterMaster::Instance().TryGetValue(BattleSetup::Instance()._chapterId);
    if (result != BattleResult::kWin || !chapter || chapter->_endScenarioId == 0) return openChapters();
    ScenarioSceneManager::ReplaceScene(chapter->_endScenarioId, openChapters, nullptr, false);
}

/// A finished battle whose save stays would be offered again at the next start as if it were still being played.
void TellSaveStays() {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(
        "データフォルダに書き込めないため、\n終わったバトルの記録を\n端末から消せませんでした。\n\n"
        "フォルダの書き込み権限を確かめてから\nゲームを起動しなおしてください。\n"
        "このバトルの再開をたずねられたら、\n「再開しない」を選んでください。",
        "");
    popup->DeleteAddButton();
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->Open();
}

}  // namespace

void BattleSceneManager::StartResultState() {
    ShutDownPlay();
    if (_resultState == BattleResult::kNone) _resultState = CompareSouls();

    const auto param = MakeResultParam(_resultState, _resultState_isOwnRetire || _resultState_isEnemyRetire);
    // The server has the last word on a battle between players, and the music waits for it.
    if (Battle().IsUser()) return ReportVersusResult(param);
    PlayResultBGM(_resultState);
    // Without a chapter there is nothing to report, and so nothing to show.
    if (BattleSetup::Instance()._chapterId == 0) return BattleEnd();
    ReportSoloResult(param);
}

void BattleSceneManager::ShutDownPlay() {
    // The computer may still be reading the board and the hands, which the result takes apart.
    ThreadManager::Instance().RemoveThread(ThreadManager::ThreadKind::kEnemyAI);
    SetBackKeyCallback(nullptr);
    TouchReset();
    if (_2dUI) _2dUI->SetActive(false);
    FieldCardDetail::Close();
    if (_battleLogPopup && _battleLogPopup->IsOpen()) _battleLogPopup->Close();
    if (_touchClassButton) ReleaseClassButton();
    // A battle cut short in the player's turn leaves nothing glowing as if it could still be played.
    StopHighlights();

    _isFinishedSaveKept = !BattleSnapshotManager::Instance().DeleteSnapshot();
    if (_isFinishedSaveKept) TellSaveStays();
    Events().SetEventAvailable(false);
}

void BattleSceneManager::PlayResultBGM(BattleResult state) {
    SoundManager::BackGroundMusicPlay(state == BattleResult::kWin ? BackGroundMusicDefine::kWin
                                                                  : BackGroundMusicDefine::kLose);
}

void BattleSceneManager::ReportVersusResult(std::shared_ptr<ResultCutinParam> param) {
    const auto onReply = [this, param](BattleResult result, uint32_t classExp, const Json& rewardOver,
                                       const Json& questClear) {
        if (_resultState_isLeaveOfWatcher) return BattleEnd();
        if (Versus().IsNoResult()) return ShowNoResult();
        if (result != BattleResult::kNone) _resultState = param->resultState = result;
        PlayResultBGM(_resultState);
        param->addClassExp = classExp;
        param->rewardOver = rewardOver;
        param->questClear = questClear;
        ShowResult(param);
    };
    Versus().BattleEnd(_resultState, _resultState_isOwnRetire, param->playerClass, Bind(onReply));
}

void BattleSceneManager::ReportSoloResult(std::shared_ptr<ResultCutinParam> param) {
    const Json request = {{"chapter_id", BattleSetup::Instance()._chapterId},
                          {"result", _resultState},
                          {"class_id", param->playerClass},
                          {"battle_kind", Battle().GetBattleKind()},
                          {"difficult", Battle().GetDifficult()},
                          {"enemy_class_id", Player(kEnemy).GetDeckClass()},
                          {"totality", BattleTotalityManager::Instance().MakeRequestParam()}};
    const Action show = Bind(&BattleSceneManager::ShowResult, param);
    HttpManager::Instance().Post("/story/chapter_clear.php", request, [param, show](const Json& reply) {
        ReadChapterClear(reply, *param);
        show();
        return true;
    });
}

void BattleSceneManager::ShowNoResult() {
    // A battle that counts for nobody is neither won nor lost: the music falls silent for the verdict.
    SoundManager::BackGroundMusicPlay(BackGroundMusicDefine::kStop);
    const Ref<CommonPopup> notice = CommonPopup::Create(kNoResultText);
    notice->SetCloseEndCallback(Bind(&BattleSceneManager::BattleEnd));
    // It may come while the board is still up, as when the other's move was refused in the player's turn: above the
    // hand, and beneath the message of the refusal, which is read first.
    for (const PlayerCamp camp : kBothCamps) Player(camp).SetHandLayer(LayerKind::kDefault);
    notice->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    notice->SetSortingOrderAllChildren(kMessageSortingOrder - 1);
    notice->Open();
}

void BattleSceneManager::ShowResult(std::shared_ptr<ResultCutinParam> param) {
    _ssResult = Anim2DResult::Create(param);
    const Action leave = Bind(&BattleSceneManager::BattleEnd);
    if (IsStoryWin(_resultState)) return _ssResult->SetNextButtonCallback("次へ", leave);
    switch (Battle().GetBattleKind()) {
        case BattleKind::kFriend: return _ssResult->SetNoButtonCallback();
        case BattleKind::kStory:
        case BattleKind::kEvent: return _ssResult->SetNoDeckReturnButtonCallback(leave);
        // Another battle could not be kept either, and would find this one's save in its way: only the way back.
        default:
            return _isFinishedSaveKept ? _ssResult->SetNoDeckReturnButtonCallback(leave)
                                       : _ssResult->SetReturnButtonCallback(leave);
    }
}

void BattleSceneManager::OnTouchEndedResultState(Vec3) {
    if (_ssResult) _ssResult->Skip();
}

void BattleSceneManager::BattleEnd() {
    using Page = HomeSceneBattleUI::ViewKind;
    switch (Battle().GetBattleKind()) {
        case BattleKind::kCasual:
        case BattleKind::kRank: return GoHome(Page::kVersus);
        case BattleKind::kFriend:
            return _resultState_isLeaveOfWatcher ? GoHome(Page::kVersus) : Versus().ReturnToPrivateBattleRoom();
        case BattleKind::kStory: return ReturnToStory(_resultState);
        case BattleKind::kPractice: return GoHome(Page::kSingle);
        case BattleKind::kEvent: return EventSceneManager::ReplaceScene(Battle().GetEventId(), true);
        default: return GoHome(Page::kMain);
    }
}

}  // namespace veltrune
