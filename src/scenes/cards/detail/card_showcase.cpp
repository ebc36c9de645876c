#include "scenes/cards/detail/card_showcase.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/class_master.h"
#include "data/master/gacha_master.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

constexpr Vec3 kParkingOffset{2000, 0, 0};
constexpr float kFormSwitchDelay = 0.1f;

CardMasterValue::Ptr EvolvedForm(const CardMasterValue& row) {
    if (!row.IsCharacter()) return nullptr;
    const uint32_t supportId =
        row.GetCharacterData()->GetSupportIdFromTrigger(false, CharacterTrigger::kEvolution, CardCategory::kNone);
    const auto support = SupportMaster::Instance().TryGetValue(supportId);
    return support ? CardMaster::Instance().TryGetValue(support->_evolutionCardId) : nullptr;
}

const char* KindSprite(const CardMasterValue& row) {
    if (row.IsCharacter()) return "IconUnit";
    return row.IsSupport() ? "IconSupport" : "IconEquipment";
}

}  // namespace

Ref<FieldCardController> CreateUiCard(CardMasterValue::Ptr row, Ref<Object> parent, const Vec3& position, float scale,
                                      SortingLayerKind sortingLayer) {
    const auto card = FieldCardController::CreateForUI(PlayerCamp::kMy, std::move(row), 0);
    card->SetRotate(-90, 0, 0);
    card->SetParent(parent);
    card->SetLocalPosition(position);
    card->SetLocalScale(scale);
    card->SetLayerAllChildren(parent->GetLayer());
    card->SetSortingLayerAllChildren(sortingLayer);
    return card;
}

Ref<WidgetTouch> MakeCardTouchable(FieldCardController& card, int depth) {
    const SceneObject controller = card.GetChildren("Controller");
    controller.AddComponent<Widget>()->SetDepth(depth);
    return controller.AddComponent<WidgetTouch>();
}

Ref<FieldCardController> CardShowcase::CreateCard(CardMasterValue::Ptr row, const Vec3& position, float scale) const {
    const auto card =
        CreateUiCard(std::move(row), GetChildren("Popup"), position, scale, SortingLayerKind::kSecondUILayer);
    card->ShowDetail();
    card->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    return card;
}

void CardShowcase::ShowCard(const CardMasterValue::Ptr& row, const Vec3& position, float scale) {
    _cardPosition = position;
    _card = CreateCard(row, position, scale);
    if (const auto evolved = EvolvedForm(*row)) _evolutionCard = CreateCard(evolved, position + kParkingOffset, scale);
    for (const auto& card : {_card, _evolutionCard}) {
        if (card)
            MakeCardTouchable(*card, GetDepth() + 1)->SetOnClickEvent(Action(Bind(&CardShowcase::OnCardTouchCallback)));
    }

    GetChildren("Popup/StatusBase/Evolution").SetActive(_evolutionCard != nullptr);
    SetButtonMotionAndCallback("Popup/StatusBase/Evolution", Bind(&CardShowcase::SwitchForm), SoundEffectDefine::kNone);
    ReplaceSprite("Popup/StatusBase/Kind", KindSprite(*row));
    ReplaceSprite("Popup/StatusBase/Rarity", "Icon" + EnumExtensions::ToNameString(row->GetRarity()));
    SetPackName(row->_packIds);
    ReplaceTextString("Popup/PackInfoBase/ClassName",
                      ClassUtils::GetClassName(row->GetClass(), ClassUtils::NameKind::kFull));
}

void CardShowcase::SetPackName(const std::string& packIds) const {
    const std::string lastId = packIds.substr(packIds.rfind(':') + 1);
    const auto pack = GachaMaster::Instance().TryGetValue(TryParse<uint32_t>(lastId).value_or(0));
    ReplaceTextString("Popup/PackInfoBase/PackName", pack ? pack->_name : "-");
}

void CardShowcase::SetCardsGray(bool isGray) const {
    _card->SetGrayScale(isGray);
    if (_evolutionCard) _evolutionCard->SetGrayScale(isGray);
}

const CardMasterValue& CardShowcase::FormInView() const {
    return *(_evolutionFlg ? _evolutionCard : _card)->GetCardMaster();
}

void CardShowcase::OnCardTouchCallback() {
    _isTurn = !_isTurn;
    for (const auto& card : {_card, _evolutionCard}) {
        if (card) _isTurn ? card->PlayTurn() : card->PlayReturn();
    }
    OnTurned();
}

void CardShowcase::SwitchForm() {
    ReplaceSprite("Popup/StatusBase/Evolution", _evolutionFlg ? "IconEvolve" : "IconEvolve2");
    PlayEffect(_evolutionParticle, "Book/Evolution");
    Delay(kFormSwitchDelay, [this] {
        _evolutionFlg = !_evolutionFlg;
        (_evolutionFlg ? _evolutionCard : _card)->SetLocalPosition(_cardPosition);
        (_evolutionFlg ? _card : _evolutionCard)->SetLocalPosition(_cardPosition + kParkingOffset);
        OnFormSwitched();
    });
}

void CardShowcase::PlayEffect(Ref<ParticleBase>& slot, const std::string& name) const {
    EndEffect(slot);
    slot = ParticleManager::Instance().CreateTemplate(name, _cardPosition - Vec3(0, 0, 100), UIRootManager::Root());
    slot->SetLayerAllChildren(LayerKind::kUI2);
    slot->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
}

void CardShowcase::EndEffect(Ref<ParticleBase>& slot) {
    if (!slot) return;
    slot->RemovePlayEndCallback();
    slot->DestroySceneObject();
    slot = nullptr;
}

void CardShowcase::CallbackClose() {
    EndEffect(_evolutionParticle);
    PopupBase::CallbackClose();
}

}  // namespace veltrune
