/*
 * Sets up the battle scene and runs what surrounds its phases: players, HUD, options, battle log,
 * back key, interruptions and teardown. SceneInitRequest connects the listeners and fills the
 * phase tables; CreateSceneLayout then builds players, board and overlay in that order and enters
 * the first phase. Each step leans on the one before, as the board reads the background class that
 * the players' setup has drawn. Opening the options or the log turns touches off, and the close
 * callbacks turn them on again. OnDestroy undoes the listeners and deletes the battle's
 * singletons.
 */
#include "battle/scene/battle_scene_manager.h"

#include "battle/ai/enemy_manager.h"
#include "battle/events/move_referee.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_connection_watch.h"
#include "battle/scene/battle_message_receiver.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_2d_ui.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_option_popup.h"
#include "battle/ui/effect_detail_ui.h"
#include "battle/ui/log/battle_log_manager.h"
#include "battle/ui/log/battle_log_popup.h"
#include "data/data_manager.h"
#include "data/master/card_database.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/master_sets.h"
#include "data/master/support_rule_masters.h"
#include "data/user/user_records.h"
#include "engine/core/random.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/anim2d_preparation.h"
#include "fx/cutin/battle_cutins.h"
#include "fx/particle/particle_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {

using namespace shorthands;

VELTRUNE_COMPONENT(BattleSceneManager);

namespace {

constexpr int kOptionSortingOrder = 100;
constexpr Vec3 kTrapAreaOffset{0, 0, -12.78f};

/// Online both sides draw the same number and so see the same battlefield.
CardClass DrawBackgroundClass(PlayerCamp firstCamp) {
    // Reads the deck class, so the players must be initialised first. A story battle returns
    // before drawing and leaves the shared generator untouched.
    if (Battle().GetBattleKind() == BattleKind::kStory) return Player(kMy).GetDeckClass();
    // Anchored to the side that goes first and not to `kMy`, which means a different player on
    // each machine: a 1 gives the first player's class on both.
    return Player(Random::Shared().Range(0, 2) == 1 ? firstCamp : OtherCamp(firstCamp)).GetDeckClass();
}

}  // namespace

BattleSceneManager::BattleSceneManager()
    : _messages(std::make_unique<BattleMessageReceiver>(*this)),
      _connection(std::make_unique<BattleConnectionWatch>(*this)) {}

// Defined here because the unique_ptr members need the complete types of the receiver and the
// watch, which the header only declares.
BattleSceneManager::~BattleSceneManager() = default;

Ref<BattleSceneManager> BattleSceneManager::Current() { return dynamic_cast<BattleSceneManager*>(GetInstance().Get()); }

void BattleSceneManager::SceneInitRequest() {
    MasterSets::RequestBattle(Battle().IsNPC());
    if (Battle().IsUser()) _messages->Listen();
    // The callback captures this scene, so OnDestroy must take it back.
    MoveReferee::Listen(Bind([this](const std::string& why) { OnRefusedMove(why); }));
    // What came for the battle on the way to it waits in the held list, which the opening exchange takes.
    if (Versus().IsWatcher()) Versus().Resume();
    // A resumed battle has yet to join its room.
    if (!IsRestartBattle()) _connection->Watch();
    // ChangeState in CreateSceneLayout depends on the phases registered here.
    AddStateFunction();
}

void BattleSceneManager::SceneCacheProccess() {
    Anim2DManager::Instance().CacheProccess<Anim2DPreparation>();
    Anim2DManager::Instance().CacheProccess<Anim2DStart>();
    DataManager::Instance().GetCardDatabase().Initialize(CardMaster::Instance(), SupportMaster::Instance(),
                                                         TrickSupportMaster::Instance(),
                                                         ChargingSupportMaster::Instance());
}

void BattleSceneManager::CreateSceneLayout() {
    // Comes first, since the deck classes and the background class are read further down.
    InitPlayers();
    if (Battle().IsNPC()) EnemyManager::Instance().SetAiMasterData();
    CreateBoardHud();
    CreateOverlay();
    // The lowest entry of the back key's stack: with nothing pushed above it, the key opens the
    // popup in its retire state.
    SetBackKeyCallback(Bind(&BattleSceneManager::OpenOptionPopup, true));
    SetIsTouchActive(true);
    Events().SetEventAvailable(true);
    if (Player(kMy).GetDeckClass() == CardClass::kGesh || Player(kEnemy).GetDeckClass() == CardClass::kGesh) {
        // The callback writes to `_2dUI`, so it is added only after CreateOverlay has made it.
        Side(kMy).PlacedTrapCounter().AddOnChanged(*this, [this](int16_t count) { OnChangedPlacedTrapCount(count); });
    }

    if (IsRestartBattle()) return ChangeState(SceneState::kResume);
    InitSnapshot();
    ChangeState(SceneState::kPreparation);
}

void BattleSceneManager::InitPlayers() {
    BattleSetup& setup = BattleSetup::Instance();
    const auto streak = UserVictory::Instance().TryGetValue(static_cast<uint32_t>(Battle().GetBattleKind()));
    // A player without a record for this kind of battle counts as having no wins.
    const uint32_t winCnt = streak ? streak->_winCnt : 0;
    const uint32_t rankId = UserRank::Instance().GetValue()->_rankId;

    PlayerData::StaticInit();
    // A resumed battle passes no card ids, since its cards come from the snapshot. It also returns
    // before the draw below, so the background class already in the setup stays.
    if (IsRestartBattle()) {
        Player(kMy).InitFromSnapshot(setup._mySkinId, setup._mySleeveId, setup._myName, rankId, winCnt);
        Player(kEnemy).InitFromSnapshot(setup._enemySkinId, setup._enemySleeveId, setup._enemyName, setup._enemyRankId,
                                        setup._enemyWinCnt);
        return;
    }
    Player(kMy).Init(setup._myCardIds, setup._mySkinId, setup._mySleeveId, setup._myName, rankId, winCnt);
    Player(kEnemy).Init(setup._enemyCardIds, setup._enemySkinId, setup._enemySleeveId, setup._enemyName,
                        setup._enemyRankId, setup._enemyWinCnt);
    // Must follow both Init calls, whose deck classes it reads.
    setup._backgroundClass = DrawBackgroundClass(setup._firstCamp);
}

void BattleSceneManager::CreateBoardHud() {
    const BattleSetup& setup = BattleSetup::Instance();
    _3dUI = Battle3DUI::Create();
    _3dUI->MakeTurnEndButton(_maxBattleTurn);
    _3dUI->SetScenery(ClassUtils::GetBattleBackgroundSpritePath(setup._backgroundClass),
                      MatMaster::GetBattleTexturePath(setup._myMatId),
                      MatMaster::GetBattleTexturePath(setup._enemyMatId));
    _3dUI->SetTalkPenaltyCallback(Bind([this] { OpenSystemMessage(SystemMessage::kNotUseContinuously); }));
    BattleSoundManager::PlayBattleField(setup._backgroundClass);
}

void BattleSceneManager::CreateOverlay() {
    _2dUI = Battle2DUI::Create();
    _2dUI->SetTalkButtonCallback(Bind([this](EmotionKind kind) {
        _3dUI->OpenTalk(kMy, kind);
        PlayEmoteVoice(BattleSetup::Instance()._mySkinId, static_cast<uint32_t>(kind));
    }));
    _2dUI->SetOptionButtonCallback(Bind(&BattleSceneManager::OptionButtonCallback));
    _2dUI->SetBattleLogButtonCallback(Bind(&BattleSceneManager::BattleLogButtonCallback));

    _battleLogPopup = BattleLogPopup::Create(Battle().GetNowPlayerCamp());
    _battleLogPopup->SetCloseEndCallback(Bind([this] { SetIsTouchActive(true); }));
    BattleLogManager::Instance().SetCallbackLogPush(Bind([this] {
        // The log manager keeps this callback, and OnDestroy discards the popup before the
        // manager, hence the check.
        if (_battleLogPopup) _battleLogPopup->UpdateCell();
    }));
}

void BattleSceneManager::PlayEmoteVoice(uint32_t skinId, uint32_t emotionKind) {
    // By emotion kind; 0 is silence.
    constexpr uint32_t kVoices[] = {0, 3, 2, 1, 5, 4};
    // Kind 1 plays voice 3 and kind 5 plays voice 4; kind 6 is past the table and stays silent.
    if (emotionKind >= std::size(kVoices) || kVoices[emotionKind] == 0) return;
    BattleSoundManager::PlayEmotVoice(skinId, kVoices[emotionKind]);
}

void BattleSceneManager::OnChangedPlacedTrapCount(int16_t count) {
    // The effect is made once: going from 1 to 2 and back to 1 finds it still there and keeps it.
    if (count == 1 && !_placedTrapVFX) {
        _placedTrapVFX = ParticleManager::Instance().CreateTemplate("Battle/Effect/Gesh/TrapArea", kTrapAreaOffset);
        // It has to last as long as traps are placed, so it is removed by hand when the count
        // reaches 0.
        if (_placedTrapVFX) _placedTrapVFX->SetAutoDestroy(false);
    }
    if (count == 0) Discard(_placedTrapVFX);
    _2dUI->UpdatePlacedTrapCount(count);
}

void BattleSceneManager::SceneTransitionFinish() {
    SetBackKeyEnable(_canOpenOption);
    _finishedTransition = true;
    // A pause during the transition was only noted by SceneApplicationPause; its timeout is dealt
    // with now, and the exchange makes that happen once.
    if (std::exchange(_isTransitionDisconnect, false)) Versus().OnTimeout();
}

void BattleSceneManager::SceneApplicationPause() {
    SceneBase::SceneApplicationPause();
    if (!Battle().IsUser()) return;
    Interrupt();
    if (!_finishedTransition) _isTransitionDisconnect = true;
}

void BattleSceneManager::SceneApplicationQuit() {
    if (Battle().IsUser()) Interrupt();
}

void BattleSceneManager::Interrupt() {
    // The state is saved before the link is interrupted.
    BattleSnapshotManager::Instance().SetSnapshot(*this);
    Versus().Interrupt();
    // The opening exchange runs against a countdown, so the time left is stored as well.
    if (Battle().IsSceneState(SceneState::kPreparation)) {
        BattleSnapshotManager::SetHandChangeTime(GetHandChangeRemainingTime());
    }
}

void BattleSceneManager::OnDestroy() {
    // From here on a refused move must not call into a scene that is going away.
    MoveReferee::Listen(nullptr);
    Versus().EndBattleOperationHook();
    EnemyManager::Cleanup();
    SupportTargetStatusMaster::Instance().SetOnValidateTargetable(nullptr);
    Discard(_battleLogPopup);
    EffectDetailUIManager::DelInstance();
    BattleLogManager::DelInstance();
    BattleSnapshotManager::DelInstance();
}

void BattleSceneManager::SetBackKeyCallback(Action callback) {
    std::vector<Action>& stack = BattleSetup::Instance()._callbackList;
    if (callback) return stack.push_back(std::move(callback));
    // Removes whatever is on top, so those who push must pop in reverse order. An empty stack is
    // left as it is.
    if (!stack.empty()) stack.pop_back();
}

void BattleSceneManager::SceneAndroidBackKey() {
    const std::vector<Action>& stack = BattleSetup::Instance()._callbackList;
    if (!GetBackKeyEnable() || stack.empty()) return CreateSystemWindow();
    // The action is called but stays on the stack; whoever pushed it has to pop it.
    Call(stack.back());
}

void BattleSceneManager::AllowOptions() {
    _canOpenOption = true;
    SetBackKeyEnable(true);
}

void BattleSceneManager::OptionButtonCallback() { OpenOptionPopup(false); }

void BattleSceneManager::OpenOptionPopup(bool backKey) {
    if (!_canOpenOption) {
        // The back key still gets an answer while the options are locked, whereas the button does
        // nothing.
        if (backKey) CreateSystemWindow();
        return;
    }
    // The opening hand is drawn above all else, and would cover the popup.
    const auto setOpeningHandLayer = [](LayerKind layer) {
        if (Battle().IsSceneState(SceneState::kPreparation)) Player(kMy).SetHandLayer(layer);
    };

    using State = BattleOptionPopup::State;
    const Ref<BattleOptionPopup> popup = BattleOptionPopup::Create(backKey ? State::kRetire : State::kOption);
    // Retire is handed to ForceClose to be run from there, not called beside it.
    popup->SetRetireCallback(Bind([this, popup] { popup->ForceClose(Bind(&BattleSceneManager::Retire)); }));
    popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    popup->SetSortingOrderAllChildren(kOptionSortingOrder);
    popup->SetCloseEndCallback(Bind([this, setOpeningHandLayer] {
        setOpeningHandLayer(LayerKind::kDefault2);
        SetIsTouchActive(true, true);
    }));
    // Lowers the hand while the popup is up; the close callback above puts it back.
    setOpeningHandLayer(LayerKind::kDefault);
    SetIsTouchActive(false, true);
    popup->Open();
}

void BattleSceneManager::Retire() {
    // Lifts the lock set by OpenOptionPopup before the early return, so a battle that ended
    // meanwhile is not left without touches.
    SetIsTouchActive(true, true);
    if (IsOver()) return;
    if (Battle().IsUser()) Versus().BattleRetire(DataManager::Instance().GetOwnId());
    // A watcher who retires only leaves, and the second argument marks the result as such.
    GotoForceResult(BattleResult::kLose, Versus().IsWatcher(), true, false);
}

void BattleSceneManager::BattleLogButtonCallback() {
    // The log opens only after the opening exchange and before the result.
    if (Battle().IsSceneState(SceneState::kPreparation) || IsOver() || !_battleLogPopup) return;
    _battleLogPopup->OpenAlready();
    // The close callback set in CreateOverlay turns touches on again.
    SetIsTouchActive(false, true);
}

}  // namespace veltrune
