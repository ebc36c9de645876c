#pragma once

#include <string>

#include "fx/cutin/anim2d_base.h"

namespace veltrune {

class Panel;

/// The banner that opens a battle.
class Anim2DStart : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("BattleStart", "BattleStart"); }

    void PlayBattleStart() { Play("", "SceneStart", "SceneEnd", kAnimationNoLoop); }

protected:
    bool Init() override;
};

/// The banner that announces a turn and how many are left. Set it up in the frame in which it is made.
class Anim2DTurn : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("Turn", "Turn"); }

    void SetEnemyTurn();
    /// Counts from 1.
    void SetTurnNum(int num) { _turnNum = num; }
    void SetMaxTurnNum(int num) { _maxTurnNum = num; }
    /// Runs on the player's own turn, when the turn's number reaches the turn button.
    void SetTurnLightCallback(Action callback) { _turnLightCallback = std::move(callback); }

protected:
    bool Init() override;

private:
    void ShowTurnsLeft();
    void PlayTurnNumber();

    int _turnNum = 0;
    int _maxTurnNum = 0;
    bool _isMyTurn = true;
    Ref<Panel> _turnLabel;
    Action _turnLightCallback;
};

/// Counts down the turns until the third class may evolve.
class Anim2DClassLume : public Anim2DBase {
public:
    /// With `isCountAnim` the number falls to `count` from the one above it.
    static Ref<Anim2DClassLume> Create(int count, bool isCountAnim);

protected:
    bool Init() override;
};

/// The piece that the fourth class's roulette stops on.
class Anim2DClassGeshPiece : public Anim2DBase {
public:
    static Ref<Anim2DClassGeshPiece> Create(bool isPremium, bool isHit);

    void PlayAnimation(Action onEnterEnding = nullptr);
};

/// The second class's combo.
class Anim2DClassRud : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("ClassRud", "RudCombo"); }
};

}  // namespace veltrune
