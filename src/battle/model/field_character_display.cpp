// A unit's frames, marks and highlight. Nothing here changes the rules' state.

#include <stdexcept>
#include <utility>

#include "battle/model/field_character_controller.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "engine/draw/renderer.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

/// The one card whose standing support has a mark of its own.
constexpr uint32_t kOwnBuffHostContentsId = 51018;
// Used by SetHighlight for the unit's unlit materials while it is highlighted; without a highlight
// their queue is set to 0.
constexpr int kHighlightRenderQueue = 2501;

// A special card must have one of these four rarities, since any other throws; kB and kS share a
// hologram.
const char* HoloName(CardRare rarity) {
    switch (rarity) {
        case CardRare::kB:
        case CardRare::kS: return "SPHolo/HoloKomaBS";
        case CardRare::kG: return "SPHolo/HoloKomaG";
        case CardRare::kR: return "SPHolo/HoloKomaR";
        default: throw std::invalid_argument("rarity");
    }
}

// Empties the member before the object is destroyed, so a second call finds null and does nothing,
// and ShowFrame can later create a new particle in the same member.
void Remove(Ref<ParticleBase>& particle) {
    if (const Ref<ParticleBase> removed = std::exchange(particle, nullptr)) removed->DestroySceneObject();
}

std::vector<Ref<Renderer>> AllRenderers(const Object& object) {
    return object.GetComponentsInChildren<Renderer>(Include::kInactiveToo);
}

/// Hidden parts too, which would otherwise come back on the wrong layer.
void SortAll(const Object& object, SortingLayerKind layer) {
    for (const Ref<Renderer>& renderer : AllRenderers(object)) renderer->SetSortingLayer(layer);
}

// Unhighlighted status particles lie on this same layer, so the sorting order is what puts these
// parts above them.
void SortAboveStatuses(const Object& object) {
    for (const Ref<Renderer>& renderer : AllRenderers(object)) {
        renderer->SetSortingLayer(SortingLayerKind::kIngameParticleLayer);
        renderer->SetSortingOrder(LayerUtils::IngameCharacterSoulSortingOrder);
    }
}

template <class Change>
void ForEachMaterial(const Object& object, std::string_view shaderName, Change change) {
    for (const Ref<Renderer>& renderer : AllRenderers(object)) {
        for (Material& material : renderer->Materials()) {
            if (material.ShaderName() == shaderName) change(material);
        }
    }
}

}  // namespace

// The old hologram goes first, so a repeated call leaves at most one, and a card that isn't
// special leaves none.
void FieldCharacterController::InitLook() {
    Remove(_holoParticle);
    if (GetCardMaster()->_specialCard) {
        _holoParticle = ParticleManager::Instance().CreateTemplate(HoloName(GetCardMaster()->GetRarity()),
                                                                   GetChildren("Controller"));
        _holoParticle->SetLocalPosition(0, 0.8f, -0.69f);
        _holoParticle->SetRotate(90, 0, 0);
    }
    SortParts(false);
}

// Puts the whole unit on one layer, then lifts the exceptions. The broad pass must come first,
// since run later it would push the soul value and the preparation marker back to the card layer.
// A highlighted unit has no exceptions.
void FieldCharacterController::SortParts(bool isHighlighted) {
    if (isHighlighted) return SortAll(GetObject(), SortingLayerKind::kTransitionUILayer);
    SortAll(GetObject(), SortingLayerKind::kCardAndCharacterLayer);
    SortAboveStatuses(GetObject().At("Controller/Soul/Value"));
    SortAboveStatuses(GetObject().At("Preparation"));
    // A unit that evolves keeps the particles of the statuses that it still has.
    SetSupportEffectHighlight(false);
}

void FieldCharacterController::SupportEffectManagement() {
    _effects.Refresh(*this);
    // The controller's IsPreparation is false for a unit that sprints, so such a unit gets no
    // marker even while its model is in preparation.
    if (IsPreparation()) _view->SetPreparation();
}

void FieldCharacterController::RefreshSupportEffectDisplay() {
    // Clears the flag as it reads it, so further calls do nothing until it is set again.
    if (std::exchange(_isDirtySupportEffectDisplay, false)) SupportEffectManagement();
}

void FieldCharacterController::PlayBuffHostEffect() {
    const bool hasOwnMark = GetCardMaster()->_contentsId == kOwnBuffHostContentsId;
    ShowFrame(_buffHostEffect, hasOwnMark ? "Battle/Effect/Brum/Character/51018" : "Battle/Effect/Common/Spell");
}

// The mark is stopped here, not destroyed, and forgotten at once, so the next PlayBuffHostEffect
// makes a new one.
void FieldCharacterController::StopBuffHostEffect() {
    if (const Ref<ParticleBase> mark = std::exchange(_buffHostEffect, nullptr)) mark->Stop();
}

// A particle already in the member is kept and the name is then ignored, so repeated calls never
// stack frames.
void FieldCharacterController::ShowFrame(Ref<ParticleBase>& frame, const char* particleName) {
    if (!frame) frame = ParticleManager::Instance().CreateTemplate(particleName, GetObject());
}

void FieldCharacterController::PlayAvailableAttackParticle() {
    if (_autoEffectUpdate) ShowFrame(_availableAttackEffect, "Battle/Koma/Navi/Frame");
}

void FieldCharacterController::StopAvailableAttackParticle() {
    if (_autoEffectUpdate) Remove(_availableAttackEffect);
}

void FieldCharacterController::PlaySelectParticle() { ShowFrame(_selectEffect, "Battle/Koma/Navi/FrameP"); }

void FieldCharacterController::StopSelectParticle() { Remove(_selectEffect); }

void FieldCharacterController::PlayFrameAttackParticle() {
    ShowFrame(_frameAttackEffect, "Battle/Koma/Navi/FrameAttack");
}

void FieldCharacterController::StopFrameAttackParticle() { Remove(_frameAttackEffect); }

void FieldCharacterController::CheckHighlightCharacter() {
    if (!GetCardMaster()->isHighlightCard()) return;
    if (const auto hud = Battle3DUI::GetInstance()) hud->GetClassButton(GetPlayerCamp())->AddHighlightList(Ref(this));
    MakeHighlightParticle(*GetCardMaster());
}

// The button is found by the unit's present camp, so a unit about to change owner must leave
// first; after ChangeOwner this would reach the new camp's button, where it was not listed.
void FieldCharacterController::LeaveHighlightList() {
    if (const auto hud = Battle3DUI::GetInstance())
        hud->GetClassButton(GetPlayerCamp())->RemoveHighlightList(Ref(this));
}

void FieldCharacterController::MakeHighlightParticle(const CardMasterValue& cardMaster) {
    const CardClass cardClass = cardMaster.GetClass();
    // Accepts kCommon and the span from kSev to kBrum in enum order; any other class throws before
    // the old particle is touched.
    if (cardClass != CardClass::kCommon && (cardClass < CardClass::kSev || cardClass > CardClass::kBrum)) {
        throw std::out_of_range("class");
    }
    const bool isSev = cardClass == CardClass::kSev;
    Remove(_highlightPartilce);
    _highlightPartilce = ParticleManager::Instance().CreateTemplate(
        isSev ? "Class/AbilityChoice" : "Class/KomaHighlight", GetChildren("Controller"));
    const Object& object = _highlightPartilce->GetObject();
    ForEachMaterial(object, Shader::kMobileParticleAdd,
                    [](Material& material) { material.SetShader("Quorvant/Battle/ForeFrontParticleAdd"); });
    ForEachMaterial(object, Shader::kMobileParticleAlpha,
                    [](Material& material) { material.SetShader("Quorvant/Battle/ForeFrontParticleAlpha"); });
    SortAll(object, SortingLayerKind::kSecondUILayer);
    _highlightPartilce->SetLocalPosition(isSev ? Vec3(0.26f, 0.86f, 2.59f) : Vec3(0));
    _highlightPartilce->SetLocalScale(isSev ? 0.7f : 1);
    // SetHighlight plays and stops this particle repeatedly, so it must not destroy itself when it
    // stops. It waits stopped and inactive until the first highlight.
    _highlightPartilce->SetAutoDestroy(false);
    _highlightPartilce->Stop();
    _highlightPartilce->SetActive(false);
}

// SortParts moves all renderers below the unit, including the highlight particle and the attack
// frame, so both get their own layers back after it. In the other order they would end up on the
// unit's layer.
void FieldCharacterController::SetHighlight(bool highlight) {
    SetLayerAllChildren(highlight ? LayerKind::kDefault2 : LayerKind::kDefault);
    SortParts(highlight);
    ForEachMaterial(GetObject(), Shader::kUnlitTexture, [highlight](Material& material) {
        material.SetRenderQueue(highlight ? kHighlightRenderQueue : 0);
    });

    if (_highlightPartilce) {
        SortAll(_highlightPartilce->GetObject(), SortingLayerKind::kSecondUILayer);
        _highlightPartilce->SetActive(highlight);
        highlight ? _highlightPartilce->Play() : _highlightPartilce->Stop();
    }
    if (_availableAttackEffect) {
        // The attack frame is hidden during a highlight, not removed, so it shows again afterwards
        // without a new PlayAvailableAttackParticle.
        _availableAttackEffect->SetActive(!highlight);
        SortAll(_availableAttackEffect->GetObject(), SortingLayerKind::kIngameParticleLayer);
    }
}

void FieldCharacterController::SetSupportEffectHighlight(bool highlight) {
    _effects.SetSortingLayer(highlight ? SortingLayerKind::kTransitionUILayer : SortingLayerKind::kIngameParticleLayer);
}

}  // namespace veltrune
