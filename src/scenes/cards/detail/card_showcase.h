#pragma once

#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class FieldCardController;
class ParticleBase;
class WidgetTouch;

/// A card model that stands upright in the interface.
Ref<FieldCardController> CreateUiCard(CardMasterValue::Ptr row, Ref<Object> parent, const Vec3& position, float scale,
                                      SortingLayerKind sortingLayer);
/// Lets the interface's touches reach such a card.
Ref<WidgetTouch> MakeCardTouchable(FieldCardController& card, int depth);

/// A popup that shows one card large. A touch turns the card over, and a unit can switch to its evolved form.
class CardShowcase : public PopupBase {
protected:
    /// Fills "Popup/StatusBase" and "Popup/PackInfoBase" and makes both forms. The popup must be on its final layer.
    void ShowCard(const CardMasterValue::Ptr& row, const Vec3& position, float scale);
    Ref<FieldCardController> CreateCard(CardMasterValue::Ptr row, const Vec3& position, float scale) const;
    void SetCardsGray(bool isGray) const;
    const CardMasterValue& FormInView() const;
    /// Plays an effect over the card, in place of the one that `slot` holds.
    void PlayEffect(Ref<ParticleBase>& slot, const std::string& name) const;
    static void EndEffect(Ref<ParticleBase>& slot);

    virtual void OnTurned() {}
    virtual void OnFormSwitched() {}
    void CallbackClose() override;

    bool _isTurn = false;

private:
    void SetPackName(const std::string& packIds) const;
    void OnCardTouchCallback();
    void SwitchForm();

    Vec3 _cardPosition{0};
    Ref<FieldCardController> _card;
    Ref<FieldCardController> _evolutionCard;
    bool _evolutionFlg = false;
    Ref<ParticleBase> _evolutionParticle;
};

}  // namespace veltrune
