#pragma once

#include <string>

#include "fx/model/fbx_controller_base.h"

namespace veltrune {

/// A signed number of one or two digits that rises over a piece and then destroys itself.
/// State 0 is the one-digit motion, state 1 the two-digit one, and event 0 the end of either.
template <class State, class Event>
class FBXValueControllerBase : public FBXControllerBase<State, Event> {
protected:
    bool Init() override;
    /// Shows 99 at the most.
    void Show(int value, const std::string& sign);

private:
    Ref<Animator> _animator2;
};

enum class DamageValueState { kDamage1, kDamage2 };
enum class DamageValueEvent { kDamageEnd };

class FBXDamageValueController : public FBXValueControllerBase<DamageValueState, DamageValueEvent> {
public:
    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName eventName) const override;
    void PlayDamage(int damage);

protected:
    bool Init() override;
};

enum class HealValueState { kHeal1, kHeal2 };
enum class HealValueEvent { kHealEnd };

class FBXHealValueController : public FBXValueControllerBase<HealValueState, HealValueEvent> {
public:
    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName eventName) const override;
    void PlayHeal(int heal);

protected:
    bool Init() override;
};

}  // namespace veltrune
