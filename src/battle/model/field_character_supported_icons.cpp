/*
 * Turns a unit's rule state into status particles that share one spot, with one drawn at a time.
 * OnManagement compares the model with the particles held, and UpdateParticle starts or stops
 * those that differ. OnUpdate passes the turn along the list; both paths go through Show, which
 * restarts the clock.
 */
#include "battle/model/field_character_supported_icons.h"

#include <algorithm>

#include "battle/model/field_character_model.h"
#include "engine/core/time.h"
#include "engine/draw/renderer.h"
#include "framework/widget/numbers.h"
#include "fx/particle/field_character_effect_factory.h"

namespace veltrune {

void FieldCharacterSupportedIcons::OnManagement(const Object& unit, const FieldCharacterModel& model) {
    UpdateParticle(kTrigger, model.HasTriggerSupport(), "Battle/Effect/Common/Trigger", unit);
    UpdateParticle(kFinale, model.HasFinaleTrigger(), "Battle/Effect/Common/Finale", unit);
    UpdateParticle(kDefense, model.IsDefense(), "Battle/Effect/Common/Alleviation", unit);
    // Written on each call, since the defense can change while its icon stays.
    if (const Ref<ParticleBase> defense = _particles[kDefense]) {
        NumberTextContainer(defense->GetObject().At("Text")).SetText(std::to_string(model.GetDefenseSoul()));
    }
    UpdateParticle(kSlayer, model.IsSlayer(), "Battle/Effect/Common/AddSlayer", unit);
}

void FieldCharacterSupportedIcons::UpdateParticle(Icon icon, bool condition, const std::string& templateName,
                                                  const Object& unit) {
    Ref<ParticleBase>& particle = _particles[icon];
    // The reference itself records whether the icon exists, so an unchanged status keeps its place
    // in the turn order.
    if (condition == static_cast<bool>(particle)) return;
    if (condition) {
        particle = FieldCharacterEffectFactory::TryStartSupportEffect(true, templateName, unit);
        if (!_visibleList.empty()) SetVisible(_visibleList[_visibleNode], false);
        _visibleList.push_back(icon);
        return Show(_visibleList.size() - 1);
    }

    particle = FieldCharacterEffectFactory::TryStopSupportEffect(true, particle);
    // The place is taken before the erase, to tell whether the gap lies before the shown icon.
    // With three icons and the third shown, losing the first gives Show(1), still the same icon;
    // losing the third gives Show(2), which wraps to 0.
    const size_t node = std::ranges::find(_visibleList, icon) - _visibleList.begin();
    std::erase(_visibleList, icon);
    // When the shown icon went, the next one has moved into its place.
    if (!_visibleList.empty()) Show(node < _visibleNode ? _visibleNode - 1 : _visibleNode);
}

void FieldCharacterSupportedIcons::OnUpdate() {
    _elapsedTime += Time::DeltaTime();
    if (_elapsedTime < kVisibleSec) return;
    _elapsedTime = 0;
    if (_visibleList.size() < 2) return;
    SetVisible(_visibleList[_visibleNode], false);
    Show(_visibleNode + 1);
}

// The list must not be empty, or the modulo divides by zero. Hiding the icon shown before is left
// to the caller.
void FieldCharacterSupportedIcons::Show(size_t node) {
    _visibleNode = node % _visibleList.size();
    _elapsedTime = 0;
    SetVisible(_visibleList[_visibleNode], true);
}

void FieldCharacterSupportedIcons::SetVisible(Icon icon, bool isVisible) const {
    const Ref<ParticleBase> particle = _particles[icon];
    if (!particle) return;
    isVisible ? particle->Resume(true) : particle->Pause(true);
    for (const Ref<Renderer>& renderer : particle->GetObject().GetComponentsInChildren<Renderer>()) {
        renderer->SetEnabled(isVisible);
    }
}

void FieldCharacterSupportedIcons::DestroyAll() {
    for (const Ref<ParticleBase>& particle : _particles) {
        if (particle) particle->DestroySceneObject();
    }
    *this = {};
}

void FieldCharacterSupportedIcons::OnDead(Ref<Object> newParticleParent) {
    for (const Ref<ParticleBase>& particle : _particles) {
        // Moved to the new parent before the stop, so that the ending effect no longer hangs on
        // its old one.
        if (particle) particle->SetParent(newParticleParent);
        FieldCharacterEffectFactory::TryStopSupportEffect(true, particle);
    }
    *this = {};
}

void FieldCharacterSupportedIcons::SetSortingLayer(SortingLayerKind kind) {
    for (const Ref<ParticleBase>& particle : _particles) {
        if (particle) particle->SetSortingLayerAllChildren(kind);
    }
}

}  // namespace veltrune
