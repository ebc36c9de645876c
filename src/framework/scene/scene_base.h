#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/behaviour_base.h"
#include "framework/scene/click_process.h"
#include "framework/scene/scene_transition_manager.h"
#include "framework/scene/touch_base.h"
#include "sound/sound_define.h"

namespace veltrune {

class DebugWindowValueBase;
class PopupBase;
class UIMessageWindow;

enum class SystemMessage {
    kNone,
    kSummonOver,
    kNotUseCard,
    kUseCardOver,
    kNoneTarget,
    kNotAttack,
    kNotSelectAppeal,
    kNotSelectUnit,
    kPleaseSelectMyUnit,
    kPleaseSelectEnemyUnit,
    kNotUseContinuously,
    kDisconnectPlayer,
    kDisconnectEnemy,
    kEnemyPreparationSelecting,
    kNotUseAndroidBackKey,
    // Why an evolution is refused.
    kEvolutionNotYet,
    kEvolutionOncePerTurn,
    kEvolutionUsedUp,
    kNoEvolvableUnit,
    kNotEvolvableUnit,
};

/// The manager of a screen; every scene has one. It lays the scene out behind the curtain, pumps the network and the
/// touches, and keeps the scene's popups, back-key actions and system message.
///
/// A screen overrides the protected hooks, which run in the order in which they are declared. One that overrides
/// `OnCreate`, `OnStart` or `OnUpdate` must call the base.
class SceneBase : public BehaviourBase {
public:
    /// The running scene, from its first frame on.
    static Ref<SceneBase> GetInstance() { return _instance; }
    /// Ignored while a change runs: the first request wins.
    static void ReplaceScene(const std::string& sceneName, ReplaceKind kind = ReplaceKind::kFade);
    /// Drops a change that is running.
    static void ForceReplaceScene(const std::string& sceneName, ReplaceKind kind = ReplaceKind::kFade);
    /// A new empty object; or null when one of that name exists, whose children `clearFlg` then destroys.
    static SceneObject CreateBaseSceneObject(const std::string& name, bool clearFlg);

    virtual std::string GetSceneName() const = 0;
    /// Whether the layout is built.
    bool IsBooted() const { return _isUpdate; }
    /// The scene's own rows of the debug window.
    virtual std::vector<Ref<DebugWindowValueBase>> CreateDebugWindow() { return {}; }

    // Touch and back key

    void SetIsTouchActive(bool flg) { _touch.SetIsActive(flg); }
    void SetIsTouchActive(bool touch, bool backKey) { _touch.SetIsActive(touch, backKey); }
    bool IsTouchMoved() const { return _touch.IsTouchMoved(); }
    /// Takes the back key over until `go` is removed or destroyed; the latest object wins. An action that `go`
    /// already has is replaced only with `contentRemove`.
    void SetAndroidBackKeyCallback(Ref<Object> go, TouchBase::KeyDownDelegate callback, bool contentRemove = false);
    void RemoveAndroidBackKeyCallback(Ref<Object> go);

    // The click lock, which belongs to no scene

    /// Runs the source's click and takes the lock for it; while the lock is held, clicks are dropped.
    static void TryClickProcess(IClickProcess& tp);
    /// Frees the lock if this source holds it, and no one has freed it since.
    static void EndClickProcess(IClickProcess& tp);
    /// Frees the lock whoever holds it: for a notice that must take touches while the click that raised it is still
    /// being processed. The holder's own end then frees nothing.
    static void ReleaseClickLock();
    static bool IsClickLocked() { return _staticInClickProcessed; }

    // Popups

    /// Registers an opened popup and brings it in front of the others.
    void AddPopup(PopupBase& popup);
    void RemovePopup(PopupBase& popup);
    void ClearPopup();
    LayerKind GetFrontPopupLayer() const { return _frontPopupLayer; }
    int GetFrontPopupDepth() const { return _frontPopupDepth; }

    // System messages, of which one shows at a time

    virtual void OpenSystemMessage(SystemMessage message);
    /// The fixed words of a kind.
    static std::string SystemMessageText(SystemMessage message);
    /// The same with words of the moment, such as a count. The same kind with other words replaces the one showing.
    virtual void OpenSystemMessageSaying(SystemMessage message, const std::string& text);
    /// Says it again where the same words would be ignored: the window showing them stays a full second from now.
    void RepeatSystemMessageSaying(SystemMessage message, const std::string& text);
    /// When none is showing, `closeCallback` does not run.
    void CloseSystemMessage(Action closeCallback = nullptr);
    /// Tells the player that the back key has no meaning here.
    void CreateSystemWindow() { OpenSystemMessage(SystemMessage::kNotUseAndroidBackKey); }
    SystemMessage GetSystemMessage() const { return _prevSystemMessage; }
    bool IsSystemWindowOpen() const { return _systemMessageWindow; }

    /// `bgm`: the scene's music, such as "Home".
    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

protected:
    /// Sends the scene's first requests. `GetInstance` is null at this point.
    /// Whether the scene waits for the sound banks to be copied into the data folder. A scene that tells why that
    /// folder cannot be used must not.
    virtual bool UsesDataFolder() const { return true; }
    virtual void SceneInitRequest() {}
    virtual bool IsInitRequestComplete();
    virtual void SceneCacheProccess() {}
    virtual void CreateSceneLayout() {}
    /// The curtain has opened. Shows the screen's help on the first visit.
    virtual void SceneTransitionFinish();
    /// This and the touch hooks do not run while a scene change does.
    virtual void SceneUpdate() {}
    virtual void OnTouchBegan(Vec3 position) {}
    virtual void OnTouchKeep(float keepTime) {}
    virtual void OnTouchMoved(Vec3 position) {}
    virtual void OnTouchCanceled(Vec3 position) {}
    virtual void OnTouchEnded(Vec3 position) {}
    virtual void SceneAndroidBackKey() { CreateSystemWindow(); }
    virtual void OnPopupAllClosed() {}
    virtual void SceneApplicationPause();
    virtual void SceneApplicationResume();
    virtual void SceneApplicationQuit() {}
    /// A change to another scene begins.
    virtual void SceneTransitionStart() {}

    bool IsCompleteCacheProccess();

    TouchBase _touch;

private:
    friend class SceneTransitionManager;

    static void NotifyTransitionStart();
    Routine LayoutRoutine();
    void CheckAccess();
    void SceneAndroidBackKeyOverridden();
    void ForgetSystemMessage();

    static inline Ref<SceneBase> _instance;
    static inline bool _staticInClickProcessed = false;
    /// Counts each taking and forced freeing of the lock.
    static inline uint64_t _clickLockGeneration = 0;

    bool _isUpdate = false;
    BackGroundMusicDefine _bgm = BackGroundMusicDefine::kNone;
    Ref<UIMessageWindow> _systemMessageWindow;
    SystemMessage _prevSystemMessage = SystemMessage::kNone;
    std::string _prevSystemMessageText;
    std::vector<Ref<Object>> _backkeyOverrideObjects;
    std::map<Ref<Object>, TouchBase::KeyDownDelegate> _backkeyOverrideCallbacks;
    std::vector<Ref<PopupBase>> _popups;
    LayerKind _frontPopupLayer = LayerKind::kUI;
    int _frontPopupDepth = 0;
};

}  // namespace veltrune
