/*
 * Drives the loading animation as a curtain: fade callbacks set flags that callers poll, and
 * `Create` must come before `OpenStart` or `SetPosition`.
 */
#include "framework/scene/scene_transition_fade.h"

#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"

namespace veltrune {

void SceneTransitionFade::Create() {
    _ss = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DLoading>();
    _ss->SetSortingLayerAllChildren(SortingLayerKind::kTransitionUILayer);
    _ss->SetLayerAllChildren(LayerKind::kSystemUI);
    _ss->GetObject().SetName("Transition");
    _ss->Play(0);
    // Cleared before the fade starts, so its callback cannot be overwritten.
    _openFlg = _closeFlg = false;
    _ss->FadeIn(Bind([this] { _closeFlg = true; }));
}

void SceneTransitionFade::Destroy() {
    // Allows a curtain that was never created.
    if (_ss) _ss->DestroySceneObject();
}

void SceneTransitionFade::OpenStart() {
    _ss->FadeOut(Bind([this] { _openFlg = true; }));
}

void SceneTransitionFade::SetPosition(const Vec3& position) { _ss->SetLocalPosition(position); }

}  // namespace veltrune
