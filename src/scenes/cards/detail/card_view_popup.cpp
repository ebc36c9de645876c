/*
 * Shows one card, and builds a second model for its evolved form when the master data leads to
 * one. Both models exist at the same time: the one not shown is parked 2000 units to the side, and
 * switching forms swaps the two positions. A touch turns both models, so they keep the same face.
 * _isTurn and _evolutionFlg record which face and which form are in view.
 */
#include "scenes/cards/detail/card_view_popup.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/card_master.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/cards/detail/card_showcase.h"

namespace veltrune {

namespace {

constexpr float kCardScale = 100;
constexpr Vec3 kEvolutionParticlePosition{0, -3, 0};
constexpr float kEvolutionParticleScale = 0.82f;
constexpr float kEvolutionSwitchDelay = 0.1f;

}  // namespace

void CardViewPopup::EvolutionParticle::PlayEvolutionParticle(Action callback) {
    // Ending the running effect first also drops its pending callback. Two presses within a tenth
    // of a second therefore give one switch, not two.
    End();
    _particle =
        ParticleManager::Instance().CreateTemplate("Book/Evolution", kEvolutionParticlePosition, UIRootManager::Root());
    if (!_particle) return;
    _particle->SetLocalScale(kEvolutionParticleScale);
    _particle->SetLayerAllChildren(LayerKind::kUI2);
    _particle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    _particle->SetAutoDestroy(true);
    // The delay belongs to the particle, which is why End() can call off a switch that is still
    // waiting.
    _particle->Delay(kEvolutionSwitchDelay, std::move(callback));
}

void CardViewPopup::EvolutionParticle::End() {
    if (!_particle) return;
    _particle->Stop();
    _particle->Clear();
    _particle->DestroySceneObject();
    _particle = nullptr;
}

Ref<CardViewPopup> CardViewPopup::Create(uint32_t cardID) {
    const auto popup = WidgetManager::CreateTemplate<CardViewPopup>("UI/Scenes/HomeScene/Shop/CardViewPopup");
    popup->Init(cardID);
    return popup;
}

Ref<FieldCardController> CardViewPopup::CreateCard(const CardMasterValue::Ptr& row, const Vec3& position) {
    // On the popup's own sorting layer, or its backdrop would dim it.
    const auto card =
        CreateUiCard(row, GetChildren("Popup/Card"), position, kCardScale, SortingLayerKind::kSecondUILayer);
    // The sorting layer is set once more after this call, so that it also covers anything
    // ShowDetail adds to the model.
    card->ShowDetail();
    card->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    // Both forms get the same handler, so a touch works whichever one is in view.
    MakeCardTouchable(*card, 1)->SetOnClickEvent(Action(Bind(&CardViewPopup::OnCardTouchCallback)));
    return card;
}

void CardViewPopup::Init(uint32_t cardID) {
    const CardMasterValue::Ptr row = CardMaster::Instance().GetValueFromPrimaryKey(cardID);
    _card = CreateCard(row, kCardPosition);
    switch (row->_kind) {
        case CardKind::kCharacter:
        // An equipment card is called what it is, as in the card's detail.
        case CardKind::kEquipment:
            ReplaceSprite("Popup/Status/Kind", row->_kind == CardKind::kCharacter ? "IconUnit" : "IconEquipment");
            break;
        case CardKind::kSupport: ReplaceSprite("Popup/Status/Kind", "IconSupport"); break;
        default: break;
    }
    switch (row->_rare) {
        case CardRare::kB: ReplaceSprite("Popup/Status/Rarity", "IconBronze"); break;
        case CardRare::kS: ReplaceSprite("Popup/Status/Rarity", "IconSilver"); break;
        case CardRare::kG: ReplaceSprite("Popup/Status/Rarity", "IconGold"); break;
        case CardRare::kR: ReplaceSprite("Popup/Status/Rarity", "IconRainbow"); break;
        default: break;
    }

    // Zero stands for no evolved form. The id is found in steps: the evolution trigger gives a
    // support id, the support row gives a card id, and that card must have a row of its own. If a
    // step finds nothing, the zero stays.
    uint32_t evolutionCardId = 0;
    if (row->_kind == CardKind::kCharacter) {
        const uint32_t supportId =
            row->GetCharacterData()->GetSupportIdFromTrigger(false, CharacterTrigger::kEvolution, CardCategory::kNone);
        if (const auto support = SupportMaster::Instance().TryGetValue(supportId)) {
            if (CardMaster::Instance().TryGetValue(support->_evolutionCardId))
                evolutionCardId = support->_evolutionCardId;
        }
    }
    // The button is shown and bound only when a second model is built, because OnEvolution uses
    // _evolutionCard without testing it.
    GetChildren("Popup/Status/Evolution").SetActive(evolutionCardId != 0);
    if (evolutionCardId != 0) {
        SetButtonMotionAndCallback("Popup/Status/Evolution", Bind(&CardViewPopup::OnEvolution),
                                   SoundEffectDefine::kNone);
        _evolutionCard =
            CreateCard(CardMaster::Instance().GetValueFromPrimaryKey(evolutionCardId), kEvolutionCardPosition);
    }

    // A local is enough here, since PackInfo only holds a pointer to this popup and the transform
    // it writes to.
    const CardDetailPopup::PackInfo packInfo(*this, GetChildren("Popup/PackInfoBase"));
    packInfo.SetPackName(row->_packIds);
    packInfo.SetClassName(row->GetClass());
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); }, SoundEffectDefine::kNegativeTouch);
}

void CardViewPopup::OnCardTouchCallback() {
    // The parked model is turned as well, or a later switch would bring up the wrong face.
    // _evolutionCard is null for a card with one form.
    for (const auto& card : {_card, _evolutionCard}) {
        if (card) _isTurn ? card->PlayReturn() : card->PlayTurn();
    }
    _isTurn = !_isTurn;
}

void CardViewPopup::OnEvolution() {
    _evolutionParticle.PlayEvolutionParticle(Bind([this] {
        // With the flag false, _card moves to x 2000 and _evolutionCard to x 0; the next switch
        // moves them back. Both lines read the old flag, so it flips last.
        _card->SetLocalPosition(_evolutionFlg ? kCardPosition : kEvolutionCardPosition);
        _evolutionCard->SetLocalPosition(_evolutionFlg ? kEvolutionCardPosition : kCardPosition);
        _evolutionFlg = !_evolutionFlg;
    }));
}

void CardViewPopup::CallbackClose() {
    // Ended before the base class closes the popup, so that no delayed switch runs afterwards.
    _evolutionParticle.End();
    PopupBase::CallbackClose();
}

VELTRUNE_COMPONENT(CardViewPopup);

}  // namespace veltrune
