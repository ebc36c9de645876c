/*
 * Turns a 2D animation object into a loading mark by adding a component that plays it and a
 * collider that covers the UI.
 */
#include "framework/widget/now_loading.h"

#include "engine/scene/collider.h"
#include "engine/ui/ui_root.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"

namespace veltrune {

Ref<NowLoading> NowLoading::Create() {
    // The animation component must be there first, as OnCreate looks it up.
    return Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DSignal>()->AddComponent<NowLoading>();
}

Ref<NowLoading> NowLoading::Show() {
    const Ref<NowLoading> mark = Create();
    mark->Play();
    return mark;
}

void NowLoading::OnCreate() {
    _ss = GetComponent<Anim2DSignal>();
    // Independent of Play and Stop, so a stopped mark still covers the whole UI.
    AddComponent<BoxCollider>()->SetSize({UiRoot::kWidth, UiRoot::kHeight, 0});
}

void NowLoading::Play() { _ss->Play(0); }

void NowLoading::Stop() { _ss->Stop(); }

}  // namespace veltrune
