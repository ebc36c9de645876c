#pragma once

#include "framework/behaviour_base.h"

namespace veltrune {

class Anim2DBase;
class Anim2DTurn;

/// The button that ends a turn, with its turn counter and the banner that opens each turn.
class TurnButton : public BehaviourBase {
public:
    void Init(int maxTurn);
    void SetMaxTurnNum(int num) { _maxTurnNum = num; }
    void SetTurnButton(bool isMyTurn);
    /// Plays the banner, and calls back when the turn may begin.
    void TurnChangePerformance(bool isMyTurn, Action callback);
    void TouchBegin();
    void TouchEnd();
    /// The turn that the counter reads; 0 before the first.
    int GetShownTurn() const { return _nowTurn; }

private:
    void ShowCounter();
    void ShowButton();
    void PlayRelease();
    void FinishBanner(const Action& callback);

    Ref<Anim2DBase> _button;
    Ref<Anim2DBase> _turn;
    Ref<Anim2DTurn> _anim2DTurn;
    bool _isMyTurn = false;
    /// 0 before the first turn.
    int _nowTurn = 0;
    int _maxTurnNum = 0;
};

}  // namespace veltrune
