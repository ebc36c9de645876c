/*
 * Runs a popup from opening to destruction, and the raised or lowered tabs inside one. Opening
 * starts the panel and mask motions and registers the popup with the current scene for ordering
 * and the back key. The end of each motion calls back into the popup: after opening, mask taps
 * begin to count; after closing, it unregisters, tells its owner and destroys itself unless it is
 * to be kept. Two flags separate being open from having finished opening.
 */
#include "framework/popup/popup_base.h"

#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widget.h"
#include "framework/scene/scene_base.h"
#include "framework/widget/widget_button.h"
#include "framework/widget/widget_touch.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

const Vec3 kSlideUnderPosition(0, -1900, 0);
constexpr float kSlideDuration = 0.15f;
const Vec3 kTabLift(0, 0.01f, 0);
constexpr float kTabLiftDuration = 0.01f;

void Slide(Object& panel, const Vec3& to, Action onEnd) {
    const Ref<TweenPosition> tween = TweenPosition::Begin(panel, kSlideDuration, to);
    tween->onFinished.Set([tween, onEnd] {
        // The tween goes first, because `onEnd` may destroy the whole popup.
        tween->DestroyComponent();
        onEnd();
    });
}

}  // namespace

void PopupBase::Open() {
    _isOpen = true;
    OpenPanel(GetPopupPanelName());
    if (const SceneObject mask = FindChild(GetMaskName())) {
        if (mask.GetComponent<BoxCollider>()) {
            // Replaced rather than added to, so that opening twice does not leave two touch
            // handlers on the mask.
            mask.RemoveComponent<WidgetTouch>();
            mask.AddComponent<WidgetTouch>()->SetOnClickEvent(Bind(&PopupBase::CallbackOnClickMask));
        }
        TweenAlpha::Begin(*mask, kOpenDuration, UiEvents::kMaskFadeFirst, kMaskFadeMax);
    }

    _scene = SceneBase::GetInstance();
    // Without a scene the popup still opens, but has no back key.
    if (!_scene) return;
    _scene->AddPopup(*this);
    _scene->SetAndroidBackKeyCallback(GetObject(), Bind([this] {
                                          // The key stays with this popup until its close motion has ended.
                                          if (!_isOpen) return;
                                          Close();
                                          SoundManager::SoundEffectPlay(SoundEffectDefine::kNegativeTouch);
                                      }));
}

void PopupBase::OpenPanel(const std::string& name) {
    const SceneObject panel = FindChild(name);
    if (!panel) return;
    if (_motionKind == MotionKind::kPopup) {
        panel.SetLocalScale(0);
        panel.ScaleTo(Vec3(1), kOpenDuration, Ease::kOutBack, Bind(&PopupBase::CallbackOpen));
        return;
    }
    // Only the first opening records the position. After a slide out the panel stands at y -1900,
    // and recording that on reopening would make it slide to where it already is.
    const Vec3 resting = _restingPositions.try_emplace(name, panel.GetLocalPosition()).first->second;
    panel.SetLocalPosition(kSlideUnderPosition);
    Slide(*panel, resting, Bind(&PopupBase::CallbackOpen));
}

void PopupBase::Close() {
    // Cleared before the motion starts, so that the back key does not close the popup a second
    // time while it shrinks.
    _isOpen = _isOpenEnd = false;
    ClosePanel(GetPopupPanelName());
    if (const SceneObject mask = FindChild(GetMaskName())) {
        mask.RemoveComponent<WidgetTouch>();
        TweenAlpha::Begin(*mask, kCloseDuration, kMaskFadeMax, 0);
    }
}

void PopupBase::ClosePanel(const std::string& name) {
    const SceneObject panel = FindChild(name);
    if (!panel) return;
    if (_motionKind == MotionKind::kSlideUnder)
        return Slide(*panel, kSlideUnderPosition, Bind(&PopupBase::CallbackClose));
    // Only the height shrinks to 0; the width stays.
    panel.ScaleTo({1, 0, 1}, kCloseDuration, Ease::kInBack, Bind(&PopupBase::CallbackClose));
}

void PopupBase::SetCloseButton(ViewPart button) {
    SetButtonMotionAndCallback(button, [this] { Close(); }, SoundEffectDefine::kNegativeTouch);
}

void PopupBase::SetBackKeyCallback(Action action) {
    // The scene is fetched here too, so that this works before `Open`, as in
    // `CommonWebView::Setup`.
    _scene = SceneBase::GetInstance();
    if (_scene) _scene->SetAndroidBackKeyCallback(GetObject(), std::move(action), true);
}

void PopupBase::CallbackOpen() {
    _isOpenEnd = true;
    Call(_openEndCallback);
}

void PopupBase::CallbackClose() {
    // The popup leaves the scene before its owner is told, since the callback may open another
    // one. Destruction comes last because the callback is a member of this popup.
    Unregister();
    Call(_closeEndCallback);
    if (!_dontDestroy) DestroySceneObject();
}

void PopupBase::CallbackOnClickMask() {
    // Taps during the opening motion are ignored, even when a mask callback is set.
    if (!_isOpenEnd) return;
    _onClickMaskCallback ? Call(_onClickMaskCallback) : Close();
}

void PopupBase::Unregister() {
    // Taking the reference out makes a second call do nothing; a popup that closes and is then
    // destroyed comes here twice.
    const Ref<SceneBase> scene = std::exchange(_scene, nullptr);
    if (!scene || scene->IsDoomed()) return;
    scene->RemovePopup(*this);
    scene->RemoveAndroidBackKeyCallback(GetObject());
}

void PopupButton::OnCreate() {
    if (!GetComponent<BoxCollider>()) FitCollider(GetObject());
    const Ref<WidgetButton> button = GetObject().GetOrAddComponent<WidgetButton>();
    using enum Button::State;
    // Hover and press leave the colour alone, so only a disabled tab looks different.
    for (const Button::State state : {kNormal, kHover, kPressed}) button->SetStateColor(state, Color::White());
    button->SetStateColor(kDisabled, Color::Gray());
    _button = button;
}

void PopupButton::StartPos() {
    SetPosition(GetPosition() + kTabLift);
    // Records the raised state, so that a following `ButtonUp` does not lift the tab again.
    _upFlg = true;
}

void PopupButton::Move(bool isUp) {
    // The disabled check comes first, so a disabled tab keeps its flag as well as its place.
    // Otherwise the flag is updated, and a repeated request moves nothing: two `ButtonUp` calls
    // lift the tab once.
    if (!_button->IsEnabled() || std::exchange(_upFlg, isUp) == isUp) return;
    MoveTo(GetPosition() + (isUp ? kTabLift : -kTabLift), kTabLiftDuration);
}

VELTRUNE_COMPONENT(PopupBase);
VELTRUNE_COMPONENT(PopupButton);

}  // namespace veltrune
