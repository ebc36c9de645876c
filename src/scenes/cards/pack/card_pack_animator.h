#pragma once

#include "data/master/card_master.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class FBXAllyCardMotionController;
class ParticleBase;

/// One card on the pack-opening stage: its motions, and the effects that betray its rarity.
class CardPackAnimator : public BehaviourBase {
public:
    enum class State { kClose, kOpenEffect, kOpen, kDetail };

    /// `cardIdx` is the position on the stage, from 1 to 7.
    static Ref<CardPackAnimator> Create(const CardMasterValue::Ptr& cardMaster, int cardIdx);

    int GetCardIndex() const { return _cardIdx; }
    const CardMasterValue& Card() const { return *_cardMaster; }
    CardClass GetCardClass() const { return _cardMaster->_class; }
    bool IsClose() const { return _state == State::kClose; }
    bool IsOpen() const { return _state == State::kOpen; }
    bool IsDetail() const { return _state == State::kDetail; }
    Vec3 FacePosition() const { return GetChildren("Controller").GetPosition(); }

    void PlayPackMove();
    void SetCampLabelStartCallback(Action callback);
    void PlayPackOpen();
    void PlayPackOpenPrivilege(Action onShine);
    void OpenDetail();
    void CloseDetail();
    void DestroySceneObject() override;

private:
    /// The effect of this kind for the card's rarity; null for bronze.
    Ref<ParticleBase> CreateEffect(const std::string& kind, const Vec3& offset = Vec3(0)) const;
    void BeginTurnOver();

    CardMasterValue::Ptr _cardMaster;
    Ref<FBXAllyCardMotionController> _view;
    Ref<ParticleBase> _auraEffect;
    Ref<ParticleBase> _frameEffect;
    int _rarity = 0;
    int _cardIdx = 0;
    State _state = State::kClose;
};

}  // namespace veltrune
