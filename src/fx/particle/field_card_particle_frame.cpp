/*
 * Picks a colour by card kind and gives it to the particle systems of a frame. Both Init methods
 * go through SetFrameColor and differ only in whether the root's own system is coloured as well.
 */
#include "fx/particle/field_card_particle_frame.h"

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

Color FrameColor(CardKind kind) {
    switch (kind) {
        case CardKind::kCharacter: return Color::Hex(0x00EA1F);
        case CardKind::kSupport: return Color::Hex(0x00DEE0);
        case CardKind::kEquipment: return Color::Hex(0xE3DA1E);
        // Any other kind gets white.
        default: return Color::White();
    }
}

}  // namespace

VELTRUNE_COMPONENT(FieldCardParticleFrame);
VELTRUNE_COMPONENT(FieldCardParticleFrameHighlight);

void FieldCardParticleFrameBase::SetFrameColor(const Color& color, bool includesRoot) {
    std::vector<Ref<Object>> objects = GetObject().Children();
    if (includesRoot) objects.push_back(GetObject());
    for (const Ref<Object>& object : objects) {
        // Children without a particle system are passed over, and deeper descendants are not
        // visited.
        if (const Ref<ParticleSystem> system = object->GetComponent<ParticleSystem>()) system->SetStartColor(color);
    }
}

void FieldCardParticleFrame::Init(CardKind kind) { SetFrameColor(FrameColor(kind), true); }

void FieldCardParticleFrameHighlight::Init(CardKind kind) { SetFrameColor(FrameColor(kind), false); }

}  // namespace veltrune
