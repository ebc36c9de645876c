#pragma once

#include <memory>
#include <set>
#include "framework/behaviour_base.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

class FieldCardController;
class FieldCharacterController;

/// Stands for a side's class ability: whether it can be used, and its own state. While it is held, it lifts itself and
/// the cards that have to do with the ability in front of a dark mask.
class BattleClassButton : public BehaviourBase {
public:
    /// What a class does differently while its button is held.
    class Strategy {
    public:
        virtual ~Strategy() = default;
        virtual void OnPressed() {}
        virtual void OnReleased() {}
        virtual bool CheckFieldHighLight(const FieldCharacterController& /*unit*/) const { return true; }
    };

    /// Throws std::out_of_range for a class that no deck can have.
    static Ref<BattleClassButton> Create(PlayerCamp camp, CardClass cardClass, Ref<Object> parent);

    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    void SetCanPress(bool canPress) { _canPress = canPress; }
    void TouchBegin();
    void ResetTouch();

    void SetEnable(bool enable);
    /// Whether a press has anything to show.
    bool CheckButtonEnable() const;
    void SetButtonImageEnable(bool enable);

    // Only cards with the highlight flag are listed.
    void AddHighlightList(Ref<FieldCardController> card);
    void AddHighlightList(Ref<FieldCharacterController> unit);
    void RemoveHighlightList(Ref<FieldCardController> card);
    void RemoveHighlightList(Ref<FieldCharacterController> unit);

    // Each of these belongs to one class, and does nothing on another's button.
    void AnimationCombo();
    bool GetAvailableEvolution() const { return _availableEvolution; }
    /// The turns left until evolution, which the button shows; at 0 it becomes available.
    void SetAvailableRevolutionTurnCount(int count);
    int GetTurnsBeforeEvolution() const { return _turnsBeforeEvolution; }
    int GetRestEvolutionCount() const { return _restEvolutionCnt; }
    void DownRestEvolutionNum();
    void PlayChargeVfx(int chargedCount);
    /// `chargedCount` is the count before the points were spent.
    void PlayChargeConsumeVfx(int chargedCount, int consumedCount);

private:
    void Init(PlayerCamp camp, CardClass cardClass);
    void RestoreEvolutionCounter();
    void ShowCharge(int chargedCount);
    void PressEvent(bool isPressed);
    void HighlightHand(bool isPressed);
    void HighlightUnits(bool isPressed);

    bool _enable = false;
    bool _canPress = true;
    PlayerCamp _playerCamp = PlayerCamp::kMy;
    CardClass _playerClass = CardClass::kCommon;
    Vec3 _initScale{1};
    std::set<Ref<FieldCardController>> _classSupportInHandCards;
    std::set<Ref<FieldCharacterController>> _classSupportInFieldCharacters;
    bool _availableEvolution = false;
    int _restEvolutionCnt = 0;
    int _turnsBeforeEvolution = 0;
    std::unique_ptr<Strategy> _strategy;
};

}  // namespace veltrune
