#pragma once

#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class FieldCardController;
class ParticleBase;

/// Shows a card that is on offer, whether or not the player owns it: it turns over and switches forms, and says
/// where the card comes from. The caller opens it.
class CardViewPopup : public PopupBase {
public:
    /// The effect of switching between a unit's two forms.
    class EvolutionParticle {
    public:
        /// `callback` runs a tenth of a second in, unless the effect has ended first.
        void PlayEvolutionParticle(Action callback);
        void End();

    private:
        Ref<ParticleBase> _particle;
    };

    static constexpr Vec3 kCardPosition{0, 0, -20};
    static constexpr Vec3 kEvolutionCardPosition{2000, 0, -20};

    static Ref<CardViewPopup> Create(uint32_t cardID);
    void OnCardTouchCallback();

protected:
    void CallbackClose() override;

private:
    void Init(uint32_t cardID);
    Ref<FieldCardController> CreateCard(const CardMasterValue::Ptr& row, const Vec3& position);
    void OnEvolution();

    bool _isTurn = false;
    Ref<FieldCardController> _card;
    Ref<FieldCardController> _evolutionCard;
    bool _evolutionFlg = false;
    EvolutionParticle _evolutionParticle;
};

}  // namespace veltrune
