/*
 * Fades full-screen pictures and sets up smaller cut-ins such as signals, posters and the title. A
 * fade runs as a routine that calls ShowFade once per frame; Anim2DLoading adds its emblem to that
 * step.
 */
#include "fx/cutin/screen_cutins.h"

#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/collider.h"
#include "fx/particle/particle_base.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr int kPosterSortingOrder = 4;
constexpr std::array kTitleVoices = {"10001", "20001", "30001", "40001", "50001"};

void PutWithPoster(BehaviourBase& piece) {
    piece.SetLayerAllChildren(LayerKind::kUI);
    piece.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    piece.SetSortingOrderAllChildren(kPosterSortingOrder);
}

}  // namespace

void Anim2DFading::StartFade(float from, float to, Action callback) {
    StartRoutine(Fade(from, to, std::move(callback)));
}

// The action is taken by value, so the routine still owns it after StartFade has returned.
Routine Anim2DFading::Fade(float from, float to, Action callback) {
    co_await Until([this] { return _root != nullptr; });
    // Rounded, since the quotient may fall just below a whole number. A kFadeNumber of 0.1, for
    // example, would give 10 steps, from 0 to 0.9 of the way.
    const int steps = static_cast<int>(std::lround(1 / kFadeNumber));
    for (int step = 0; step < steps; ++step) {
        ShowFade(Lerp(from, to, step * kFadeNumber));
        co_await NextFrame();
    }
    // Sets the exact end value, which the loop stops short of. The loading emblem depends on it,
    // as it appears only from an opacity of 1.
    ShowFade(to);
    Call(callback);
}

bool Anim2DLoading::Init() {
    GetObject().AddComponent<BoxCollider>()->SetSize({1440, 1920, 0});
    // Brings the emblem in line with the opacity that the picture starts with.
    if (_root) ShowFade(_root->GetOpacity());
    return true;
}

void Anim2DLoading::ShowFade(float opacity) {
    Anim2DFading::ShowFade(opacity);
    if (const Ref<Object> emblem = _root->GetObject().Find("Emblem")) emblem->SetActive(opacity >= 1);
}

bool Anim2DSignal::Init() {
    SetLayerAllChildren(LayerKind::kUI2);
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    return true;
}

bool Anim2DMainUI::Init() {
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return true;
}

void Anim2DNew::SetEnable(bool enable) {
    // Hides by opacity alone, so the object stays active. Without a root the request is dropped,
    // not remembered.
    if (_root) _root->SetOpacity(enable ? 1 : 0);
}

bool Anim2DPoster::Init() {
    PutWithPoster(*this);
    return true;
}

// Gives the poster's effects the same layers and order as Init gives the poster itself.
void Anim2DPoster::ParticleCreateCallback(ParticleBase& particle) { PutWithPoster(particle); }

bool Anim2DTitle::Init() {
    // The voice is drawn each time the label fires, not once for the cut-in.
    SetUserDataCallback("Particle_Title/EffTitle", [] {
        SoundManager::VoicePlay("title", kTitleVoices[Random::Cosmetic().Range(0, kTitleVoices.size())]);
    });
    return true;
}

void Anim2DTutorialGood::Play() {
    SoundManager::SoundEffectPlay(SoundEffectDefine::kGuideGood);
    Anim2DBase::Play("", "SceneStart", "SceneEnd", kAnimationNoLoop);
}

}  // namespace veltrune
