/*
 * Shows a damage or heal number and destroys its model when the motion ends. The model holds two
 * layouts, "Controller" for one digit and "Controller2" for two, and Show activates the one that
 * fits. Both layouts get the same destroying action, so whichever is playing removes the whole
 * model.
 */
#include "fx/model/fbx_value_controllers.h"

#include <algorithm>
#include <cstdlib>

#include "engine/draw/renderer.h"
#include "engine/scene/template_registry.h"
#include "framework/rendering.h"

namespace veltrune {
namespace {

constexpr int kLargestValue = 99;
constexpr std::string_view kDamageStateNames[] = {"Damage1", "Damage2"};
constexpr std::string_view kDamageEventNames[] = {"DamageEnd"};
constexpr std::string_view kHealStateNames[] = {"Heal1", "Heal2"};
constexpr std::string_view kHealEventNames[] = {"HealEnd"};

void SetGlyph(const SceneObject& number, std::string_view place, const std::string& glyph) {
    RendererExtension::ReplaceMainTexture(*number.GetChildren<Renderer>(place), "Image/StatusNumber/Black/" + glyph);
}

}  // namespace

VELTRUNE_COMPONENT(FBXDamageValueController);
VELTRUNE_COMPONENT(FBXHealValueController);

template <class State, class Event>
bool FBXValueControllerBase<State, Event>::Init() {
    if (!FBXModel::Init()) return false;
    _animator2 = this->template GetChildren<Animator>("Controller2");
    const ObjectAction destroy = [](SceneObject model) { model.DestroySceneObject(); };
    this->AddEventCallback(Event(0), destroy);
    // The base class registers only on "Controller", so the second layout needs its own receiver.
    // That receiver hands over its object's parent, so "Controller2" must sit directly under the
    // root.
    _animator2->GetObject().template GetOrAddComponent<FBXEventCallbackBase>()->AddEventCallback(
        this->GetEventName(Event(0)), destroy);
    return true;
}

// For 42 the second layout is active, "Ten" gets glyph 4, "One" gets glyph 2 and state 1 is
// played. For 7 only "One" is set, and state 0 is played. The sign names both the child and its
// texture.
template <class State, class Event>
void FBXValueControllerBase<State, Event>::Show(int value, const std::string& sign) {
    value = std::clamp(value, 0, kLargestValue);
    const bool hasTens = value >= 10;
    this->_animator->GetObject().SetActive(!hasTens);
    _animator2->GetObject().SetActive(hasTens);

    Animator& target = hasTens ? *_animator2 : *this->_animator;
    SetGlyph(target.GetObject(), sign, sign);
    SetGlyph(target.GetObject(), "One", std::to_string(value % 10));
    if (hasTens) SetGlyph(target.GetObject(), "Ten", std::to_string(value / 10));
    // Played on the animator directly, because the base class's Play reaches only the first one.
    target.Play(this->GetStateName(State(hasTens ? 1 : 0)));
}

// The template bodies are in this source file, so both versions are instantiated here for use
// elsewhere.
template class FBXValueControllerBase<DamageValueState, DamageValueEvent>;
template class FBXValueControllerBase<HealValueState, HealValueEvent>;

std::string FBXDamageValueController::GetStateName(StateName state) const {
    return NameInTable(kDamageStateNames, state);
}

std::string FBXDamageValueController::GetEventName(EventName eventName) const {
    return NameInTable(kDamageEventNames, eventName);
}

bool FBXDamageValueController::Init() {
    if (!FBXValueControllerBase::Init()) return false;
    // A model made without a later value still plays a motion.
    PlayDamage(1);
    return true;
}

// The lower bound comes before abs, which is undefined for the smallest int. So -7 shows 7 and
// -150 shows 99, while Show caps large positive values.
void FBXDamageValueController::PlayDamage(int damage) { Show(std::abs(std::max(damage, -kLargestValue)), "Minus"); }

std::string FBXHealValueController::GetStateName(StateName state) const { return NameInTable(kHealStateNames, state); }

std::string FBXHealValueController::GetEventName(EventName eventName) const {
    return NameInTable(kHealEventNames, eventName);
}

bool FBXHealValueController::Init() {
    if (!FBXValueControllerBase::Init()) return false;
    PlayHeal(1);
    return true;
}

// Unlike damage, a negative heal is not turned positive: Show clamps it to 0.
void FBXHealValueController::PlayHeal(int heal) { Show(heal, "Plus"); }

}  // namespace veltrune
