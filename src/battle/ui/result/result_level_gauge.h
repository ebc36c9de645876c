#pragma once

#include "battle/ui/result/result_gauge.h"
#include "shared/php_define.h"

namespace veltrune {

class ClassLevelIcon;
class ParticleBase;

/// Fills with the class experience gained, and levels up on the way.
class ResultLevelGauge : public ResultFillGauge {
public:
    static Ref<ResultLevelGauge> Create(CardClass cls, uint32_t nowLevel, uint32_t nowExp, uint32_t addExp);

private:
    void Init(CardClass cls, uint32_t nowLevel, uint32_t nowExp, uint32_t addExp);
    Routine Fill() override;
    /// False at the highest level.
    bool AimAtNextLevel();
    void LevelUp();
    void PlayLevelUpParticle();

    CardClass _class{};
    uint32_t _level = 0;
    Ref<ClassLevelIcon> _icon;
    Ref<ParticleBase> _levelUpParticle;
};

}  // namespace veltrune
