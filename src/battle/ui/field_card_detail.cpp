/*
 * Builds an enlarged copy of a card, flies it from its origin to a viewing place, and later flies
 * it back and destroys it. The public factories differ in where the flight starts and ends and in
 * the soul values on the face, but all go through Create and Open. Once both opening tweens have
 * ended, CallbackOpenEffectDetail asks EffectDetailUIManager for the windows. The object's name is
 * shared state: Close and IsFieldCardDetail go by it, so LocalClose renames the object before the
 * flight back.
 */
#include "battle/ui/field_card_detail.h"

#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/effect_detail_ui.h"
#include "engine/draw/quad_renderer.h"
#include "engine/draw/text_mesh.h"
#include "framework/framework.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

constexpr float kDuration = 0.3f;
constexpr float kScale = 2;
constexpr float kAsideScale = 1.5f;
constexpr Ease kEaseType = Ease::kInOutCubic;
constexpr float kSideX = 6;
constexpr float kBoardViewHeight = 5;
constexpr float kSlotViewZ = 15;
constexpr int kForeFrontDetailQueue = 4002;

/// By `ViewPosition`.
const std::array<Vec3, 4> kViewPositions{{{-kSideX, 10, 10}, {-kSideX, 10, -10}, {kSideX, 10, 10}, {kSideX, 10, -10}}};

// The CharaIcon test stands before the quad test, so that an icon drawn by a QuadRenderer still
// gets the transparent shader and the render queue.
void BringFaceForward(Renderer& renderer) {
    Material& material = renderer.GetMaterial();
    if (dynamic_cast<TextMesh*>(&renderer)) {
        material.SetShader("Quorvant/Battle/ForeFrontTextMesh");
        material.SetRenderQueue(kForeFrontDetailQueue);
    } else if (renderer.GetObject().Name() == "CharaIcon") {
        material.SetShader("Quorvant/Battle/ForeFrontUnlitTransparent");
        material.SetRenderQueue(kForeFrontDetailQueue);
    } else if (dynamic_cast<QuadRenderer*>(&renderer)) {
        material.SetShader("Quorvant/Battle/ForeFrontUnlitTexture");
    }
}

// Swaps just the two mobile particle shaders. A renderer with another shader keeps its material
// and comes forward by layer and sorting layer alone.
void BringParticleForward(ParticleBase& particle) {
    for (const Ref<Renderer>& renderer : particle.GetObject().GetComponentsInChildren<Renderer>()) {
        Material& material = renderer->GetMaterial();
        if (material.ShaderName() == Shader::kMobileParticleAdd)
            material.SetShader("Quorvant/Battle/ForeFrontParticleAdd");
        else if (material.ShaderName() == Shader::kMobileParticleAlpha)
            material.SetShader("Quorvant/Battle/ForeFrontParticleAlpha");
    }
    particle.SetLayerAllChildren(LayerKind::kDefault2);
    particle.SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
}

}  // namespace

Ref<FieldCardDetail> FieldCardDetail::Create(uint32_t cardId) {
    const auto card =
        FieldCardController::CreateForUI(PlayerCamp::kMy, CardMaster::Instance().GetValueFromPrimaryKey(cardId), 0);
    const auto detail = card->AddComponent<FieldCardDetail>();
    detail->_card = card;
    return detail;
}

Ref<FieldCardDetail> FieldCardDetail::CreateFromFieldCardController(Ref<FieldCardController> card,
                                                                    ViewPosition position) {
    const Ref<PlayerData> player = PlayerData::GetPlayerData(PlayerCamp::kMy);
    // Without player data the ownership test is skipped, and only a null card is refused.
    if (!card || (player && !player->IsMine(card))) return nullptr;

    const Ref<FieldCardDetail> detail = Create(card->GetCardId());
    detail->_addSupports = card->GetAddSupports();
    detail->Open(card->GetSceneObject(), card->GetPosition(), kViewPositions.at(static_cast<size_t>(position)));
    // The last argument is the difference from the base: soul 3 with status soul 5 is passed as 3,
    // 0, 2.
    detail->_card->SetDetail(card->GetSoul(), 0, card->GetStatusSoul() - card->GetSoul());
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailView);
    return detail;
}

Ref<FieldCardDetail> FieldCardDetail::CreateFromFieldCharacterController(Ref<FieldCharacterController> unit) {
    const Ref<FieldCardDetail> detail = Create(unit->GetCardId());
    // Kept for CallbackOpenEffectDetail, which reads the granted effects and the equipment from
    // the unit when the card has arrived.
    detail->_baseCharacter = unit;
    const Vec3 start = unit->GetPosition();
    detail->Open(unit->GetSceneObject(), start, MakePositionFromFieldIndex(unit->GetFieldIndex(), start, false));
    const auto [baseSoul, damage, buff] = unit->GetSoulParameter();
    detail->_card->SetDetail(baseSoul, damage, buff);
    detail->_card->SetDetailSoulStatus(baseSoul, damage, buff);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailView);
    return detail;
}

Ref<FieldCardDetail> FieldCardDetail::CreateForEnemyUseCard(uint32_t cardId, int baseSoul, int statusSoul,
                                                            std::vector<SupportMasterValue::Ptr> addSupports,
                                                            int slot) {
    // A negative slot has no field controller to ask, so the flight starts at the origin.
    const Vec3 start = slot < 0 ? Vec3(0) : Field::GetFieldControllerFromFieldIndex(slot)->GetPosition();
    const Ref<FieldCardDetail> detail = Create(cardId);
    detail->_addSupports = std::move(addSupports);
    // The parameter has been moved from by now, so whether there are supports is read from the
    // member.
    detail->Open(nullptr, start, MakePositionFromFieldIndex(slot, start, !detail->_addSupports.empty()));
    detail->_card->SetDetail(baseSoul, 0, statusSoul - baseSoul);
    return detail;
}

Vec3 FieldCardDetail::MakePositionFromFieldIndex(int fieldIndex, const Vec3& originPosition, bool isHaveAddSupports) {
    // Added supports open a window beside the card, so the card then goes to x -6 instead of
    // staying at the origin's x.
    if (fieldIndex < 0) return {isHaveAddSupports ? -kSideX : originPosition.x, kBoardViewHeight, originPosition.z};
    // The opponent's columns are counted from the right.
    const bool isInFirstColumns = fieldIndex % Field::kRowLength < Field::kRowLength / 2;
    // The comparison mirrors the result for the opponent. A local unit in column 0 gives true ==
    // true, is on the left, and its card goes to x 6; an opponent's unit in column 0 gives true ==
    // false, and its card goes to x -6.
    const bool isOnLeft = isInFirstColumns == (Field::CampOf(fieldIndex) == PlayerCamp::kMy);
    return {isOnLeft ? kSideX : -kSideX, kBoardViewHeight, kSlotViewZ};
}

void FieldCardDetail::Open(Ref<Object> particleParent, const Vec3& start, const Vec3& target) {
    // LocalClose flies back to this point, wherever the card has been moved in between.
    _initPosition = start;
    GetObject().SetName(kObjectName);
    _card->GetView()->ShowDetail();
    _card->GetView()->PlayIdle();
    SetPosition(start);
    SetLocalScale(0);
    SetRotate(0, 0, 180);

    // Counts the move and the scale below, which share one callback.
    _nowProgressCardTween = 2;
    MoveTo(target, kDuration, kEaseType, Bind(&FieldCardDetail::CallbackOpenEffectDetail));
    ScaleTo(Vec3(kScale), kDuration, kEaseType, Bind(&FieldCardDetail::CallbackOpenEffectDetail));
    // The parts of the back that are hidden now may yet be shown.
    for (const SceneObject part : GetObject().Subtree(Include::kInactiveToo))
        part.SetSortingLayer(SortingLayerKind::kMainUILayer);
    SetLayerAllChildren(LayerKind::kDefault2);

    // The opponent's played card passes no parent and so gets no marker.
    if (particleParent) _particle = ParticleManager::Instance().CreateTemplate("Battle/Card/Target", particleParent);
    if (_particle) _particle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    // CallbackOpenEffectDetail does nothing for a card that is not registered, so this must be
    // done before the tweens end.
    EffectDetailUIManager::Instance().SetCardDetail(*this);
}

void FieldCardDetail::CallbackOpenEffectDetail() {
    EffectDetailUIManager& windows = EffectDetailUIManager::Instance();
    // A card that was replaced or closed during its flight opens nothing. For the current card the
    // count goes from 2 to 1, which returns, and then to 0, which opens the windows.
    if (!windows.IsThisCardDetail(*this) || --_nowProgressCardTween > 0) return;

    // At most three windows are opened from here on, which is as many as kEffectWindowMax allows.
    if (!_addSupports.empty()) windows.OpenEffectDetail(EffectDetailModel::CreateFromAddSupports(_addSupports));
    if (_baseCharacter && _baseCharacter->IsThereGrantingEffect())
        windows.OpenEffectDetail(EffectDetailModel::CreateFromGrantingEffect(*_baseCharacter));
    if (_baseCharacter && _baseCharacter->IsEquipment())
        windows.OpenEffectDetail(EffectDetailModel::CreateFromCardId(_baseCharacter->GetEquipmentCardId(0)));
    // SetForeFront may have been called during the flight, before these windows existed; the flag
    // carries its effect over to them.
    if (_foreFrontFlg) windows.SetLayerAllWindows(LayerKind::kUI2);
}

bool FieldCardDetail::Close() {
    // A card that is already closing has another name and is not found, so a second call returns
    // false instead of starting the flight back again.
    const Ref<Object> open = Object::FindInScene(kObjectName);
    const Ref<FieldCardDetail> detail = open ? open->GetComponent<FieldCardDetail>() : nullptr;
    if (detail) detail->LocalClose();
    return detail;
}

void FieldCardDetail::LocalClose() {
    RemoveDecorations();
    StopAllRoutines();
    // From here on a new card can open under kObjectName while this one is still flying back.
    GetObject().SetName(kCloseObjectName);
    MoveTo(_initPosition, kDuration, kEaseType);
    // The object has to live until it has shrunk to nothing, so the end of this tween destroys it.
    ScaleTo(Vec3(0), kDuration, kEaseType, Bind([this] { DestroySceneObject(); }));
}

void FieldCardDetail::RemoveDecorations() {
    EffectDetailUIManager::Instance().RemoveCardDetail(*this);
    // The member is emptied first, so a second call, as when LocalClose follows
    // SetCharacterSelectView, finds no marker to destroy again.
    if (const auto particle = std::exchange(_particle, nullptr)) particle->DestroySceneObject();
}

// The hit lands on the child named Controller, while the name that marks an open card is on its
// parent.
bool FieldCardDetail::IsFieldCardDetail(const RaycastHit& hit) {
    const Ref<Object> parent = hit.object->Parent();
    return hit.object->Name() == "Controller" && parent && parent->Name() == kObjectName;
}

std::string FieldCardDetail::GetTouchWord() const { return _card->GetTouchWord(); }

void FieldCardDetail::SetForeFront() {
    for (const Ref<Renderer>& renderer : GetChildren("Controller")->GetComponentsInChildren<Renderer>())
        BringFaceForward(*renderer);
    if (const SceneObject frame = FindChild("Controller/Card/Frame")) frame.SetActive(false);
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    if (_particle) BringParticleForward(*_particle);
    _foreFrontFlg = true;
}

float FieldCardDetail::AsideZ(SupportTarget1 target, float otherwise) {
    switch (target) {
        case SupportTarget1::kMy: return 10.5f;
        case SupportTarget1::kEnemy: return -9;
        case SupportTarget1::kAll: return -20.6f;
        // SetCharacterSelectView passes the present depth here, so a target without a row of its
        // own leaves the card's depth as it is.
        default: return otherwise;
    }
}

void FieldCardDetail::SetCharacterSelectView(Ref<FieldCharacterController> unit, SupportTarget1 target1) {
    RemoveDecorations();
    const Vec3 position = GetPosition();
    // The card keeps its height and goes to the middle column, while its scale drops from 2 to
    // 1.5. _initPosition is untouched, so closing still returns it to where it came from.
    MoveTo({0, position.y, AsideZ(target1, position.z)}, kDuration, kEaseType);
    ScaleTo(Vec3(kAsideScale), kDuration, Ease::kInOutCirc);
    unit->SetLayerAllChildren(LayerKind::kDefault2);
}

}  // namespace veltrune
