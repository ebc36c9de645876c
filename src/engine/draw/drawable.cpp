/*
 * Turns local rectangles into world ones and intersects each with the clip already in the state,
 * so nested calls only ever narrow it.
 */
#include "engine/draw/drawable.h"

#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

Rect RectBetween(Vec2 low, Vec2 high) {
    // Rectangles that do not meet give a negative difference: low 10 and high 4 become size 0.
    const Vec2 size = glm::max(high - low, Vec2(0));
    return {low.x, low.y, size.x, size.y};
}

Rect ToWorld(const Mat4& world, const Rect& area) {
    const Vec2 a(world * Vec4(area.x, area.y, 0, 1));
    const Vec2 b(world * Vec4(area.Right(), area.Top(), 0, 1));
    // A mirroring or half-turned `world` swaps the corners, so they are sorted again.
    return RectBetween(glm::min(a, b), glm::max(a, b));
}

}  // namespace

VELTRUNE_COMPONENT(SortingGroup);

void DrawState::ClipTo(const Mat4& world, const Rect& area) {
    const Rect own = ToWorld(world, area);
    // With no clip yet, the rectangle meets itself and stays whole.
    const Rect outer = clip.value_or(own);
    clip = RectBetween(glm::max(Vec2(own.x, own.y), Vec2(outer.x, outer.y)),
                       glm::min(Vec2(own.Right(), own.Top()), Vec2(outer.Right(), outer.Top())));
}

void DrawState::MaskWith(const Mat4& world, const Rect& area, const TexturePtr& texture) {
    ClipTo(world, area);
    mask = &texture;
    // The whole rectangle, not the narrowed `clip`: an outer clip cuts the mask's picture rather
    // than squeezing it.
    maskArea = ToWorld(world, area);
}

void SortingGroup::Inherit(DrawState& state) const { state.group = &GetObject(); }

}  // namespace veltrune
