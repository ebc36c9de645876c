#pragma once

#include "battle/model/roulette.h"
#include "battle/ui/battle_class_button.h"

namespace veltrune {

class Anim2DBase;

namespace ClassButton {

/// Points out the units that have yet to evolve.
class LumeStrategy final : public BattleClassButton::Strategy {
public:
    bool CheckFieldHighLight(const FieldCharacterController& unit) const override;
};

/// Shows both roulette wheels while the button is held.
class GeshStrategy final : public BattleClassButton::Strategy {
public:
    explicit GeshStrategy(PlayerCamp camp);

    void OnPressed() override;
    void OnReleased() override;

private:
    struct Board {
        Ref<Anim2DBase> cutin;
        int slot = 0;
    };

    Board CreateBoard(const char* name, int order, bool isPremium,
                      const ClassAbility::Roulette::SpriteAnimationSource& source) const;
    void OpenStandbyBoard() const;

    PlayerCamp _playerCamp;
    Board _currentBoard;
    Board _standbyBoard;
    /// The title; null while the boards are closed.
    Ref<Anim2DBase> _text;
};

/// The gauge of charge points.
class BrumStrategy final : public BattleClassButton::Strategy {
public:
    explicit BrumStrategy(SceneObject gauge) : _gaugeObject(gauge) {}

    void RefreshGauge(int chargedCount) const;
    /// Bursts the spent points, counting down from `chargedCount`.
    void PlayConsumeVfx(int chargedCount, int consumedCount) const;

private:
    SceneObject Point(int number) const;

    SceneObject _gaugeObject;
};

}  // namespace ClassButton

}  // namespace veltrune
