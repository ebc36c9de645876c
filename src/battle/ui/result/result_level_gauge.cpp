/*
 * Fills a bar with class experience and raises the level whenever the points reach the bar's end.
 * `Init` aims the bar at the next level before it sets the gain, because the step size depends on
 * the room left. `_level` and the span must move together: `LevelUp` raises the first, and
 * `AimAtNextLevel` then derives the second from it.
 */
#include "battle/ui/result/result_level_gauge.h"

#include "battle/ui/result/class_level_widgets.h"
#include "data/master/class_master.h"
#include "framework/framework.h"
#include "fx/particle/particle_base.h"
#include "fx/particle/particle_manager.h"
#include "net/track_event.h"

namespace veltrune {

Ref<ResultLevelGauge> ResultLevelGauge::Create(CardClass cls, uint32_t nowLevel, uint32_t nowExp, uint32_t addExp) {
    const auto gauge = WidgetManager::CreateTemplate<ResultLevelGauge>("UI/Scenes/BattleScene/ResultLevelGauge");
    gauge->Init(cls, nowLevel, nowExp, addExp);
    return gauge;
}

void ResultLevelGauge::Init(CardClass cls, uint32_t nowLevel, uint32_t nowExp, uint32_t addExp) {
    _class = cls;
    _level = nowLevel;
    _icon = ClassLevelIcon::Create(cls, nowLevel, 0, GetChildren("Icon"));
    // At the highest level the gain stays 0, so `Fill` has no step to take and the gauge ends with
    // a full bar.
    AimAtNextLevel() ? SetGain(nowExp, addExp) : StopAtTop();
}

bool ResultLevelGauge::AimAtNextLevel() {
    const auto next = ClassLevelMaster::Instance().TryGetValue(static_cast<uint32_t>(_class), _level + 1);
    if (!next) return false;
    // `_nowExp` is not reset on a level-up, so it is compared with the running total for the
    // level.
    _nextExp = next->_totalExp;
    _needExp = next->_needExp;
    return true;
}

Routine ResultLevelGauge::Fill() {
    SoundManager::LoopSoundEffectPlay(SoundEffectDefine::kGaugeUp);
    while (_addExp != 0) {
        Advance();
        // One step can cross several levels, above all after `Skip`. With levels at 100, 250 and
        // 400 points, going from 90 to 290 levels up twice here and then aims at 400.
        while (_nowExp >= _nextExp) {
            LevelUp();
            if (AimAtNextLevel()) continue;
            StopAtTop();
            // `StopAtTop` leaves `_nowExp` equal to `_nextExp`, so without this break the loop
            // would level up for ever.
            break;
        }
        ShowProgress();
        co_await NextFrame();
    }
    SoundManager::Stop(SoundKind::kLoopSE);
}

void ResultLevelGauge::LevelUp() {
    _icon->SetLevel(++_level);
    // Level-ups in quick succession share the particle that is still there.
    if (!_levelUpParticle) PlayLevelUpParticle();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kGaugeMax);
    TrackEvent::TrackEventSend(fmt::format("proficiency_{}_{}", static_cast<int>(_class), _level), 1);
}

void ResultLevelGauge::PlayLevelUpParticle() {
    _levelUpParticle = ParticleManager::Instance().CreateTemplate("Result/LevelUp", GetChildren("Icon"));
    if (!_levelUpParticle) return;
    _levelUpParticle->SetLayerAllChildren(LayerKind::kUI);
    _levelUpParticle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    _levelUpParticle->SetSortingOrderAllChildren(2);
    _levelUpParticle->SetLocalScale(1);
    _levelUpParticle->SetLocalPosition(10, 130, 0);
}

VELTRUNE_COMPONENT(ResultLevelGauge);

}  // namespace veltrune
