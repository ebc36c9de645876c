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
    BrumStrategy(SceneObject gauge, PlayerCamp camp) : _gaugeObject(gauge), _playerCamp(camp) {}

    void RefreshGauge(int chargedCount) const;
    /// Bursts the spent points, counting down from `chargedCount`.
    void PlayConsumeVfx(int chargedCount, int consumedCount) const;

private:
    SceneObject Point(int number) const;

    /// Where each point's burst goes from the point, x and z in turn, for points 1 to 5 of each side.
    static constexpr float _playerConsumeVfxPosXZ[] = {-1.67F, -1.63F, -2.32F, -0.37F, -2.19F,
                                                       1.03F,  -1.22F, 2.08F,  0.21F,  2.40F};
    static constexpr float _opponentConsumeVfxPosXZ[] = {-0.36F, -2.24F, 1.04F, -1.94F, 1.98F,
                                                         -0.94F, 2.18F,  0.52F, 1.47F,  1.79F};

    SceneObject _gaugeObject;
    PlayerCamp _playerCamp;
};

}  // namespace ClassButton

}  // namespace veltrune
