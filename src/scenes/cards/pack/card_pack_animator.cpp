/*
 * Drives one card on the pack stage through its states: closed, turning over, open and detail.
 * Create puts the component on a field card, PlayPackMove deals it out, and one of the two open
 * calls turns it; from then on OpenDetail and CloseDetail alternate. Changes that must wait for a
 * motion are made in event callbacks. kOpenEffect covers the wait, when IsClose, IsOpen and
 * IsDetail are all false. The aura goes with the closed card, the frame effect with the open one.
 */
#include "scenes/cards/pack/card_pack_animator.h"

#include "battle/model/player/field_card_controller.h"
#include "framework/framework.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

namespace {

constexpr int kPositions = 7;
constexpr float kOpenScale = 1.3f;
constexpr float kDetailScale = 2;
constexpr float kZoomTime = 0.12f;

/// The motion that is number `ordinal`, from 1, of the series that `first` begins.
CardMotionState MotionOf(CardMotionState first, int ordinal) {
    // Relies on the motions of a series having consecutive values: from kPack1, ordinal 3 gives
    // kPack1 + 2.
    return static_cast<CardMotionState>(static_cast<int>(first) + ordinal - 1);
}

}  // namespace

// Returns null when the field card cannot be made. The Controller's collider starts disabled; the
// kPackEnd callback that PlayPackMove registers enables it again.
Ref<CardPackAnimator> CardPackAnimator::Create(const CardMasterValue::Ptr& cardMaster, int cardIdx) {
    const auto card = FieldCardController::CreateForOpenPack(cardMaster);
    if (!card) return nullptr;
    const auto animator = card->AddComponent<CardPackAnimator>();
    animator->_cardMaster = cardMaster;
    // Kept as a number because it is both the key for CreateEffect and the ordinal for
    // PlayPackOpen.
    animator->_rarity = static_cast<int>(cardMaster->_rare);
    animator->_cardIdx = cardIdx;
    animator->_view = card->GetView();
    animator->_view->HideFrame();
    animator->_view->SetBackControll(false);
    card->GetChildren<BoxCollider>("Controller")->SetEnabled(false);
    card->SetLayerAllChildren(LayerKind::kDefault);
    card->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return animator;
}

Ref<ParticleBase> CardPackAnimator::CreateEffect(const std::string& kind, const Vec3& offset) const {
    static const std::map<CardRare, std::string> kGrades = {
        {CardRare::kS, "Rare"}, {CardRare::kG, "Epic"}, {CardRare::kR, "Legendary"}};
    // A rarity without an entry in the map has no effects, so callers must be ready for null.
    const auto grade = kGrades.find(static_cast<CardRare>(_rarity));
    if (grade == kGrades.end()) return nullptr;
    // Kind "Aura" with rarity kG gives "Pack/AuraEpic". The effect hangs on the card's parent, not
    // on the card, which is why DestroySceneObject removes the effects separately.
    const auto effect = ParticleManager::Instance().CreateTemplate("Pack/" + kind + grade->second, GetParent());
    if (!effect) return nullptr;
    effect->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    effect->SetPosition(FacePosition() + offset);
    return effect;
}

void CardPackAnimator::PlayPackMove() {
    if (_cardIdx <= kPositions) _view->Play(MotionOf(CardMotionState::kPack1, _cardIdx));
    _view->AddEventCallback(CardMotionEvent::kPackPlacementStart, [this] {
        const auto placement = CreateEffect("Placement");
        if (!placement) return;
        placement->SetPlayEndCallback(Bind([this] {
            // If the card was turned over before the placement effect ended, BeginTurnOver has
            // already run and nothing would end the loop of an aura made now.
            if (IsClose()) _auraEffect = CreateEffect("Aura", {0, -1, 0});
        }));
    });
    _view->AddEventCallback(CardMotionEvent::kPackEnd,
                            [this] { GetChildren<BoxCollider>("Controller")->SetEnabled(true); });
}

void CardPackAnimator::SetCampLabelStartCallback(Action callback) {
    _view->AddEventCallback(CardMotionEvent::kPackCampLabelStart, std::move(callback));
}

// Leaves kClose before any motion starts, so a second open call returns at its IsClose check. The
// caller must then play a motion that raises kPackOpenEnd, or the card never becomes kOpen.
void CardPackAnimator::BeginTurnOver() {
    _state = State::kOpenEffect;
    // The turn-overs play around the root, which until now stood in the middle of the stage.
    SetPosition(FacePosition());
    SetLocalScale(1);
    _view->ShowFrame();
    SetLayerAllChildren(LayerKind::kDefault2);
    _view->AddEventCallback(CardMotionEvent::kPackOpenEnd, [this] {
        _frameEffect = CreateEffect("CardFrame");
        _state = State::kOpen;
        SetLayerAllChildren(LayerKind::kDefault);
    });
    // The aura is left to run out rather than removed at once, and the card gives up its reference
    // to it.
    if (_auraEffect) _auraEffect->SetLoop(false);
    _auraEffect = nullptr;
}

void CardPackAnimator::PlayPackOpen() {
    if (!IsClose()) return;
    BeginTurnOver();
    // Rarity value 1 plays kPackOpenCommon itself, and 2 the motion after it.
    _view->Play(MotionOf(CardMotionState::kPackOpenCommon, _rarity));
}

void CardPackAnimator::PlayPackOpenPrivilege(Action onShine) {
    if (!IsClose()) return;
    BeginTurnOver();
    // The callbacks are registered before Play, so that no event of the motion is missed.
    _view->AddEventCallback(CardMotionEvent::kPrivilegeEff, [this] { CreateEffect("Privilege"); });
    _view->AddEventCallback(CardMotionEvent::kPackOpenPrivilege, [this] {
        ParticleManager::Instance().CreateTemplate("Pack/PackOpenPrivilege", GetPosition());
    });
    _view->AddEventCallback(CardMotionEvent::kPrivilegeShine, std::move(onShine));
    _view->Play(CardMotionState::kPackOpenPrivilege);
}

// Does not check the state itself; the caller must make sure that IsOpen holds.
void CardPackAnimator::OpenDetail() {
    _state = State::kDetail;
    const auto card = GetComponent<FieldCardController>();
    card->ShowDetail();
    card->PlayTurn();
    SetLocalScale(kOpenScale);
    ScaleTo(Vec3(kDetailScale), kZoomTime);
    if (_frameEffect) _frameEffect->SetActive(false);
    SetLayerAllChildren(LayerKind::kDefault2);
}

void CardPackAnimator::CloseDetail() {
    // Stays kOpenEffect until PlayReturn calls back, so the detail cannot be opened again while
    // HideDetail is still to come.
    _state = State::kOpenEffect;
    GetComponent<FieldCardController>()->PlayReturn([this] {
        GetComponent<FieldCardController>()->HideDetail();
        _state = State::kOpen;
        if (_frameEffect) _frameEffect->SetActive(true);
    });
    ScaleTo(Vec3(kOpenScale), kZoomTime);
    SetLayerAllChildren(LayerKind::kDefault);
}

void CardPackAnimator::DestroySceneObject() {
    if (_frameEffect) _frameEffect->DestroySceneObject();
    if (_auraEffect) _auraEffect->DestroySceneObject();
    BehaviourBase::DestroySceneObject();
}

}  // namespace veltrune
