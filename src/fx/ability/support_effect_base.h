#pragma once

#include <functional>
#include <vector>

#include "data/master/support_master.h"
#include "engine/base/action.h"
#include "engine/core/object.h"
#include "shared/player_camp.h"

namespace veltrune {

class FieldCardController;
class FieldController;

/// One use of an ability, as its effect is told of it. The effect paces the rules: it applies the ability to each
/// target at the moment of impact and then, once, lets the rules go on. Its delayed steps each carry a copy.
template <class Target>
struct SupportEffectCall {
    using Targets = std::vector<Ref<Target>>;
    /// `withCommonEfect` asks the rules to show their own hit and soul particles on the target.
    using Function = std::function<void(Ref<Target> target, bool withCommonEfect)>;

    SupportMasterValue::Ptr supportData;
    PlayerCamp playerCamp = PlayerCamp::kMy;
    /// The slot of the ability's unit; negative when it has none.
    int supportFieldIndex = -1;
    Targets targetRange;
    Function supportFunction;
    Action callback;

    bool IsLast(size_t index) const { return index + 1 == targetRange.size(); }

    /// The last target's turn also ends the effect.
    void Apply(size_t index, bool withCommonEfect) const {
        supportFunction(targetRange.at(index), withCommonEfect);
        if (IsLast(index)) Call(callback);
    }

    void ApplyAll(bool withCommonEfect) const {
        for (const Ref<Target>& target : targetRange) supportFunction(target, withCommonEfect);
        Call(callback);
    }
};

using SlotEffectCall = SupportEffectCall<FieldController>;
using CardEffectCall = SupportEffectCall<FieldCardController>;

/// An ability's effect on slots of the board. It keeps no state between calls.
class SupportEffectBase {
public:
    virtual ~SupportEffectBase() = default;
    virtual void PlayEffect(const SlotEffectCall& call) const = 0;
};

/// An ability's effect on cards in a hand.
class SupportCardEffectBase {
public:
    virtual ~SupportCardEffectBase() = default;
    virtual void PlayEffect(const CardEffectCall& call) const = 0;
};

}  // namespace veltrune
