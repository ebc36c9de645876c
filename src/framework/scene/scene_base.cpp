/*
 * Brings a scene up behind a curtain, then keeps its shared services going frame by frame.
 * Creation wires the touches and sends the first requests; the start launches a routine that waits
 * for requests and caches, builds the layout, and only then lets updates and touches through. The
 * click lock is static, so it spans scenes, and a ticket tells a stale holder from the current
 * one. Popups sit in a list whose front layer and depth decide how a new one is raised. One system
 * message shows at a time, and its remembered kind and words filter out repeats.
 */
#include "framework/scene/scene_base.h"

#include "engine/core/guard.h"
#include "engine/scene/template_node.h"
#include "engine/ui/panel.h"
#include "framework/game_hooks.h"
#include "framework/game_utils.h"
#include "framework/popup/popup_base.h"
#include "framework/scene/scene_transition_fade.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/singleton.h"
#include "framework/widget/ui_message_window.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/model/fbx_manager.h"
#include "fx/particle/particle_manager.h"
#include "net/account.h"
#include "net/asset_bundle_manager.h"
#include "net/http_manager.h"
#include "net/thread_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr std::string_view kMusicNames[] = {"None",     "Stop",     "Title",     "Home",      "Win",       "Lose",
                                            "SevField", "RudField", "LumeField", "GeshField", "BrumField", "Colosseum"};

/// A pause holds these; plain effects are simply cut off.
constexpr SoundKind kPausedSounds[] = {SoundKind::kBGM, SoundKind::kVoice, SoundKind::kQueVoice, SoundKind::kLoopSE};

struct SystemMessageStyle {
    std::string text;
    /// Blinks until it is closed, where the others close themselves.
    bool isLasting = false;
};

// A kind without words of its own, such as `kNone`, gives an empty text that closes by itself.
// Callers that bring their own words take only `isLasting` from here.
SystemMessageStyle StyleOf(SystemMessage message) {
    using enum SystemMessage;
    switch (message) {
        case kSummonOver: return {"これ以上召喚できません。"};
        case kNotUseCard: return {"このカードを使用できません。"};
        case kUseCardOver: return {"これ以上カードを使用できません。"};
        case kNoneTarget: return {"対象がいません。"};
        case kNotAttack: return {"このユニットは攻撃できません。"};
        case kNotSelectAppeal: return {"アピールユニットがいるため選択できません。"};
        case kNotSelectUnit: return {"このユニットは対象にできません。"};
        case kPleaseSelectMyUnit: return {"自分のユニットを選択してください。"};
        case kPleaseSelectEnemyUnit: return {"相手のユニットを選択してください。"};
        case kNotUseContinuously: return {"連続で使用できません。"};
        case kDisconnectPlayer: return {"通信が不安定になっています。", true};
        case kDisconnectEnemy: return {"相手プレイヤーの通信応答を待っています。", true};
        case kEnemyPreparationSelecting: return {"相手が手札を選択中　・・・", true};
        case kNotUseAndroidBackKey: return {"このページではバックキーは使用できません。"};
        case kEvolutionNotYet: return {"まだ進化できません。"};
        case kEvolutionOncePerTurn: return {"進化できるのは1ターンに1回までです。"};
        case kEvolutionUsedUp: return {"このバトルではもう進化できません。"};
        case kNoEvolvableUnit: return {"進化できるユニットがいません。"};
        case kNotEvolvableUnit: return {"このユニットは進化できません。"};
        case kNone: break;
    }
    return {""};
}

// A popup without a panel counts as lying on the default layer.
SortingLayerKind SortingLayerOf(const PopupBase& popup) {
    const Ref<Panel> panel = popup.GetComponent<Panel>();
    return panel ? panel->GetSortingLayer() : SortingLayerKind::kDefault;
}

/// Lifts `popup`, with the panels inside it, over those inside `below`, such as a scrolling list's.
void LiftOverPanelsOf(const PopupBase& below, const PopupBase& popup) {
    // With `popup` at depth 10 over panels at 8 and 14, the lift is 4 and each panel of the popup
    // rises by 5, so one at 10 lands on 15. The same amount for all keeps their order among
    // themselves. If nothing below is deeper than the popup, the lift stays 0 and nothing moves.
    int lift = 0;
    for (const Ref<Object>& object : below.GetObject().Subtree()) {
        if (const Ref<Panel> panel = object->GetComponent<Panel>()) {
            lift = std::max(lift, panel->Depth() - popup.GetDepth());
        }
    }
    if (lift == 0) return;
    for (const Ref<Object>& object : popup.GetObject().Subtree()) {
        if (const Ref<Panel> panel = object->GetComponent<Panel>()) panel->SetDepth(panel->Depth() + lift + 1);
    }
}

bool IsSceneChanging() { return SceneTransitionManager::Instance()->IsActive(); }

}  // namespace

// Life cycle

void SceneBase::Read(const TemplateNode& node) { node.ReadEnum("bgm", _bgm, kMusicNames); }

void SceneBase::OnCreate() {
    Log::SetEnabled(false);
    Resources::UnloadUnused();

    _touch.SetTouchBegan([this](Vec3 position) { OnTouchBegan(position); });
    _touch.SetTouchMoved([this](Vec3 position) { OnTouchMoved(position); });
    _touch.SetTouchKeep([this](float keepTime) { OnTouchKeep(keepTime); });
    _touch.SetTouchEnded([this](Vec3 position) { OnTouchEnded(position); });
    _touch.SetTouchCanceled([this](Vec3 position) { OnTouchCanceled(position); });
    _touch.SetAndroidBackKey([this] { SceneAndroidBackKeyOverridden(); });

    // The manager's object survives scene changes, so a null result here is the normal case after
    // the first scene: the component is already there and must not be added again.
    if (const SceneObject object = CreateBaseSceneObject("SceneTransitionManager", true)) {
        object.AddComponent<SceneTransitionManager>();
    }
    UIRootManager::Create();
    SceneInitRequest();
}

SceneObject SceneBase::CreateBaseSceneObject(const std::string& name, bool clearFlg) {
    const Ref<Object> existing = Object::FindInScene(name);
    if (!existing) return Object::Create(name);
    if (clearFlg) existing->DestroyChildren();
    return nullptr;
}

void SceneBase::OnStart() {
    _instance = this;
    StartRoutine(LayoutRoutine());
    if (UsesDataFolder()) SoundManager::StartInitCopy();
    CheckAccess();
}

// The logo and title scenes skip the check, as does an own id of 0. Nothing here handles the
// answer.
void SceneBase::CheckAccess() {
    const std::string name = GetSceneName();
    if (name == "LogoScene" || name == "TitleScene" || Account::OwnId() == 0) return;
    HttpManager::Instance().Post("/access_check/conf.php");
}

// The order matters: `SoundManager` is created only after the bank copy has ended, and the caches
// start only once `IsInitRequestComplete` has said yes. Overrides of `SceneCacheProccess` and
// `CreateSceneLayout` may rely on that.
Routine SceneBase::LayoutRoutine() {
    // The first scene has no change to hide behind.
    std::optional<SceneTransitionFade> ownCurtain;
    if (!IsSceneChanging()) {
        // The curtain lives in the coroutine's frame, so the waits may capture it by reference. If
        // the routine is destroyed halfway, the destructor takes the curtain down with it.
        ownCurtain.emplace().Create();
        ownCurtain->SetPosition(kCurtainPosition);
        co_await Until([&] { return ownCurtain->Close(); });
    }

    if (UsesDataFolder()) co_await Until(SoundManager::IsEndedInitCopy);
    SoundManager::Create();

    co_await Until([this] { return IsInitRequestComplete(); });
    GameUtils::ClearObjectPool();
    Singletons::ReleaseRetired();
    AssetBundleManager::Instance().Init();
    SceneCacheProccess();
    co_await NextFrame();

    co_await Until([this] { return IsCompleteCacheProccess(); });
    // A fault in one view must not keep the player behind the curtain.
    RunGuarded("a scene's layout", [this] { CreateSceneLayout(); });

    if (ownCurtain) {
        ownCurtain->OpenStart();
        co_await Until([&] { return ownCurtain->Open(); });
        ownCurtain.reset();
    }
    // Reached even when the layout failed inside the guard, so `IsBooted` tells that the step is
    // over, not that it succeeded. A scene entered through a change still gets no updates until
    // the manager's curtain has opened.
    _isUpdate = true;
    co_await NextFrame();

    SoundManager::SetAISACControl(SoundKind::kBGM, "Merit", 0);
    SoundManager::BackGroundMusicPlay(_bgm);
    // With a change running, this opens the manager's curtain. In the first scene the manager has
    // none and goes straight on to `SceneTransitionFinish`.
    SceneTransitionManager::Instance()->StartScene();
}

bool SceneBase::IsInitRequestComplete() { return HttpManager::Instance().IsWait(); }

bool SceneBase::IsCompleteCacheProccess() {
    return ParticleManager::Instance().IsCompleteCacheProccess() &&
           Anim2DManager::Instance().IsCompleteCacheProccess() && FBXManager::Instance().IsCompleteCacheProccess();
}

void SceneBase::SceneTransitionFinish() { Hooks().openFirstVisitHelp(*this); }

void SceneBase::OnUpdate() {
    // These two run before the early return because `LayoutRoutine` waits for requests while
    // `_isUpdate` is still false; behind the return, nothing here would pump them during that
    // wait.
    HttpManager::Instance().Update();
    ThreadManager::Instance().Update();
    if (IsSceneChanging() || !_isUpdate) return;
    // The scene updates first, so the touch hooks see this frame's state.
    SceneUpdate();
    _touch.TouchMethod();
}

void SceneBase::OnApplicationPause(bool paused) {
    Log::Info("<color=red>SceneBase OnApplicationPause {}</color>：{}", paused, GetSceneName());
    paused ? SceneApplicationPause() : SceneApplicationResume();
}

void SceneBase::OnApplicationQuit() {
    Log::Info("<color=red>SceneBase OnApplicationQuit</color>：{}", GetSceneName());
    SceneApplicationQuit();
}

void SceneBase::SceneApplicationPause() {
    SoundManager::Stop(SoundKind::kSE);
    for (const SoundKind kind : kPausedSounds) SoundManager::Pause(kind);
}

void SceneBase::SceneApplicationResume() {
    for (const SoundKind kind : kPausedSounds) SoundManager::Resume(kind);
}

// Scene changes

void SceneBase::ReplaceScene(const std::string& sceneName, ReplaceKind kind) {
    const Ref<SceneTransitionManager> manager = SceneTransitionManager::Find();
    if (manager && !manager->IsActive()) manager->ReplaceScene(sceneName, NotifyTransitionStart, kind);
}

// Does not ask `IsActive` as `ReplaceScene` does; the manager stops the running routines and
// cancels the pending load itself.
void SceneBase::ForceReplaceScene(const std::string& sceneName, ReplaceKind kind) {
    const Ref<SceneTransitionManager> manager = SceneTransitionManager::Find();
    if (manager) manager->ForceReplaceScene(sceneName, NotifyTransitionStart, kind);
}

// Static, so the delegate given to the manager holds no scene. The running one is looked up when
// the change begins, and skipped if it is gone.
void SceneBase::NotifyTransitionStart() {
    if (_instance) _instance->SceneTransitionStart();
}

// Back key

void SceneBase::SetAndroidBackKeyCallback(Ref<Object> go, TouchBase::KeyDownDelegate callback, bool contentRemove) {
    if (!go || !callback) return;
    // `try_emplace` leaves an existing action alone, and only a new object joins the order list.
    // Registering A, then B, then A again therefore keeps B on top, even when `contentRemove`
    // swaps A's action.
    const auto [entry, isNew] = _backkeyOverrideCallbacks.try_emplace(go, callback);
    if (isNew) _backkeyOverrideObjects.push_back(go);
    if (contentRemove) entry->second = callback;
}

void SceneBase::RemoveAndroidBackKeyCallback(Ref<Object> go) {
    // Compared by id, because `SceneAndroidBackKeyOverridden` also passes refs that test false
    // once their object is gone.
    std::erase_if(_backkeyOverrideObjects, [&](const Ref<Object>& each) { return each.Id() == go.Id(); });
    _backkeyOverrideCallbacks.erase(go);
}

void SceneBase::SceneAndroidBackKeyOverridden() {
    // Walks from the newest entry down and drops dead ones on the way: with A and B registered and
    // B destroyed, B is removed and A's action runs. `at` finds its key because the list and the
    // map are filled and emptied together. The scene's own handler runs only when no living object
    // is left.
    while (!_backkeyOverrideObjects.empty()) {
        const Ref<Object> top = _backkeyOverrideObjects.back();
        if (top) return Call(_backkeyOverrideCallbacks.at(top));
        RemoveAndroidBackKeyCallback(top);
    }
    SceneAndroidBackKey();
}

// Click lock

void SceneBase::TryClickProcess(IClickProcess& tp) {
    // The action runs before the lock is taken, which is why its end must come in a later frame.
    // An end called from inside the action would find `InClickProcessing` false and return, and
    // the lock taken afterwards would stay held. An action that returns false takes no lock.
    if (_staticInClickProcessed || tp.InClickProcessing() || !tp.RunClickProcess()) return;
    _staticInClickProcessed = true;
    tp.SetInClickProcessing(true);
    tp.SetClickLockTicket(++_clickLockGeneration);
}

void SceneBase::EndClickProcess(IClickProcess& tp) {
    if (!tp.InClickProcessing()) return;
    tp.SetInClickProcessing(false);
    // Say A took ticket 5, a forced release raised the generation to 6, and B then took ticket 7.
    // A's late end clears A's own flag, but 5 is not 7, so B keeps the lock.
    if (tp.GetClickLockTicket() == _clickLockGeneration) _staticInClickProcessed = false;
}

void SceneBase::ReleaseClickLock() {
    _staticInClickProcessed = false;
    ++_clickLockGeneration;
}

// Popups

void SceneBase::AddPopup(PopupBase& popup) {
    // A popup already in the list is left as it is; adding it again does not bring it forward.
    if (std::ranges::count(_popups, &popup, &Ref<PopupBase>::Get) > 0) return;
    // A sorting layer outranks any depth: a message on a lower one would open unseen, behind the popup that raised it.
    for (const Ref<PopupBase>& earlier : _popups) {
        const SortingLayerKind covering = SortingLayerOf(*earlier);
        if (earlier->IsOpen() && covering > SortingLayerOf(popup)) popup.SetSortingLayerAllChildren(covering);
    }
    _popups.push_back(popup);

    const LayerKind layer = popup.GetObject().GetLayer();
    const int depth = popup.GetDepth();
    bool mustRise = false;
    // On the front layer, a popup at depth 3 under a front depth of 10 must rise, and 13 is
    // recorded as the new front; one at 10 or more stays as it is. Coming from a lower layer, it
    // is moved to the front layer and must rise at an equal depth too. A higher layer simply
    // becomes the front, whatever its depth.
    if (layer > _frontPopupLayer) {
        _frontPopupLayer = layer;
    } else if (layer == _frontPopupLayer) {
        mustRise = depth < _frontPopupDepth;
    } else {
        popup.SetLayerAllChildren(_frontPopupLayer);
        mustRise = depth <= _frontPopupDepth;
    }
    if (mustRise) popup.SetDepth(_frontPopupDepth);
    _frontPopupDepth = mustRise ? depth + _frontPopupDepth : depth;
    for (const Ref<PopupBase>& earlier : _popups) {
        // The comparison above knows only the popups' own depths, while panels nested in an
        // earlier popup can lie deeper. This pass therefore has to follow it, once `popup` has its
        // new depth.
        if (&*earlier != &popup && earlier->IsOpen()) LiftOverPanelsOf(*earlier, popup);
    }
}

void SceneBase::RemovePopup(PopupBase& popup) {
    // A popup that is not registered ends here, so a second removal cannot report
    // `OnPopupAllClosed` again.
    if (std::erase(_popups, &popup) == 0) return;
    if (_popups.empty()) {
        // Reset before the hook, so that a popup opened from the hook starts from a clean front
        // and is not wiped afterwards.
        ClearPopup();
        OnPopupAllClosed();
        return;
    }
    // Pairs compare by layer first and depth second: a popup at depth 5 on a higher layer beats
    // one at depth 30 on a lower one.
    std::pair front(LayerKind::kDefault, 0);
    for (const Ref<PopupBase>& each : _popups)
        front = std::max(front, {each->GetObject().GetLayer(), each->GetDepth()});
    std::tie(_frontPopupLayer, _frontPopupDepth) = front;
}

// Forgets the popups without closing them, and does not call `OnPopupAllClosed`.
void SceneBase::ClearPopup() {
    _popups.clear();
    _frontPopupLayer = LayerKind::kUI;
    _frontPopupDepth = 0;
}

// System messages

std::string SceneBase::SystemMessageText(SystemMessage message) { return StyleOf(message).text; }

// Past the override of the other, which has passed the message already.
void SceneBase::OpenSystemMessage(SystemMessage message) {
    SceneBase::OpenSystemMessageSaying(message, StyleOf(message).text);
}

void SceneBase::OpenSystemMessageSaying(SystemMessage message, const std::string& text) {
    if (message == _prevSystemMessage && text == _prevSystemMessageText) return;
    // While a battle result shows, only the back-key notice gets through.
    if (message != SystemMessage::kNotUseAndroidBackKey && Hooks().isBattleResultShown()) return;
    if (IsSystemWindowOpen()) {
        // The request is repeated once the old window has closed. By then `ForgetSystemMessage`
        // has cleared the window and the remembered words, so the second pass gets by the checks
        // above. With `kNone` and an empty text, that pass equals the cleared state and returns at
        // once, so the call amounts to a close.
        return CloseSystemMessage(Bind([this, message, text] { SceneBase::OpenSystemMessageSaying(message, text); }));
    }

    _prevSystemMessage = message;
    _prevSystemMessageText = text;
    if (message == SystemMessage::kNone) return;
    const SystemMessageStyle style = StyleOf(message);
    _systemMessageWindow = UIMessageWindow::Create(text, !style.isLasting, style.isLasting);
    // A window that closes by itself must clear the memory too, or the same message would be
    // dropped as a repeat from then on.
    _systemMessageWindow->SetCallback(Bind(&SceneBase::ForgetSystemMessage));
}

void SceneBase::RepeatSystemMessageSaying(SystemMessage message, const std::string& text) {
    const bool isShowing = IsSystemWindowOpen() && message == _prevSystemMessage && text == _prevSystemMessageText;
    if (!isShowing) return OpenSystemMessageSaying(message, text);
    if (_systemMessageWindow->Prolong()) return;
    // Opening it directly would be ignored as a repeat, so the window is closed first and the
    // message opened from its callback.
    CloseSystemMessage(Bind([this, message, text] { SceneBase::OpenSystemMessageSaying(message, text); }));
}

void SceneBase::CloseSystemMessage(Action closeCallback) {
    if (!IsSystemWindowOpen()) return;
    if (closeCallback) {
        // Stands in for the callback set on opening, hence its own call to `ForgetSystemMessage`.
        // That comes first, so a `closeCallback` that opens a message finds no window in the way.
        _systemMessageWindow->SetCallback(Bind([this, closeCallback] {
            ForgetSystemMessage();
            closeCallback();
        }));
    }
    _systemMessageWindow->Close();
}

void SceneBase::ForgetSystemMessage() {
    _systemMessageWindow = nullptr;
    _prevSystemMessage = SystemMessage::kNone;
    _prevSystemMessageText.clear();
}

}  // namespace veltrune
