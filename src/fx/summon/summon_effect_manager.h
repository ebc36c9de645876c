#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "data/master/card_master.h"
#include "engine/base/action.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"

namespace veltrune {

class FieldCharacterController;
class FieldController;

/// A particle on the slot that holds a summon back until its moment.
class SummonEffectBase {
public:
    virtual ~SummonEffectBase() = default;
    virtual void PlayEffect(const CardMasterValue::Ptr& cardMaster, Ref<FieldController> field,
                            Action callback) const = 0;
};

/// A staged entrance of a unit that already stands on its slot.
class ISummonAnimation {
public:
    virtual ~ISummonAnimation() = default;
    virtual void PlaySummonAnimation(Ref<FieldCharacterController> character, Action onFinish) const = 0;
};

/// The entrances that a few units have when summoned from the hand. Ask first: a card without one never calls back.
class SummonEffectManager : public Singleton<SummonEffectManager> {
public:
    SummonEffectManager();

    bool IsSummonEffect(const CardMasterValue::Ptr& cardMaster) const {
        return _effectList.contains(cardMaster->_contentsId);
    }
    void PlayEffect(const CardMasterValue::Ptr& cardMaster, Ref<FieldController> field, Action callback) const;

    bool HasAnimation(const CardMasterValue::Ptr& cardMasterVal) const {
        return _animations.contains(cardMasterVal->_contentsId);
    }
    /// The unit's summon voice plays just before `onFinish`.
    void PlayAnimation(Ref<FieldCharacterController> character, Action onFinish) const;

private:
    // By contents id.
    std::map<uint32_t, std::unique_ptr<SummonEffectBase>> _effectList;
    std::map<uint32_t, std::unique_ptr<ISummonAnimation>> _animations;
};

}  // namespace veltrune
