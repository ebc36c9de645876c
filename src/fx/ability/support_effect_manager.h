#pragma once

#include <map>
#include <memory>

#include "framework/singleton.h"
#include "fx/ability/support_effect_base.h"
#include "shared/support_define.h"

namespace veltrune {

class SupportRepeatEffectBase;

/// Plays the effect of an ability's kind. `supportFunction` runs for each target as it is struck, and `callback` once
/// after the last. A kind that has no effect does all that before it returns.
class SupportEffectManager : public Singleton<SupportEffectManager> {
public:
    SupportEffectManager();

    void PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData, PlayerCamp playerCamp,
                    int supportFieldIndex, SlotEffectCall::Targets targetRange,
                    SlotEffectCall::Function supportFunction, Action callback) const;
    void PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData, PlayerCamp playerCamp,
                    int supportFieldIndex, CardEffectCall::Targets targetRange,
                    CardEffectCall::Function supportFunction, Action callback) const;
    /// An ability that strikes in waves, around the slot `targetIndex`.
    void PlayEffect(SupportEffectKind kind, SupportMasterValue::Ptr supportData, PlayerCamp playerCamp,
                    int supportFieldIndex, int targetIndex, SlotEffectCall::Function supportFunction,
                    Action callback) const;

private:
    template <class Effect>
    using Table = std::map<SupportEffectKind, std::shared_ptr<const Effect>>;

    Table<SupportEffectBase> _effectList;
    Table<SupportCardEffectBase> _cardEffectList;
    Table<SupportRepeatEffectBase> _repeatEffectList;
};

}  // namespace veltrune
