#pragma once

#include "framework/behaviour_base.h"

namespace veltrune {

class FieldCardController;
class FieldCharacterController;

// TODO: the class button. So far only what the rules call.
class BattleClassButton : public BehaviourBase {
public:
    void AddHighlightList(Ref<FieldCardController>) {}
    void AddHighlightList(Ref<FieldCharacterController>) {}
    void RemoveHighlightList(Ref<FieldCardController>) {}
    void RemoveHighlightList(Ref<FieldCharacterController>) {}
    void AnimationCombo() {}
    void SetButtonImageEnable(bool) {}
};

}  // namespace veltrune
