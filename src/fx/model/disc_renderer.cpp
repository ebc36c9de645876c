#include <cmath>
#include <numbers>

#include "engine/draw/draw_list.h"
#include "engine/draw/quad_renderer.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// `<disc3d>`: a quad that shows only the circle inside its whole texture. Its edge is hard, so put a rim over it.
class DiscRenderer : public QuadRenderer {
public:
    void Draw(DrawList& list) override {
        if (!list.SeesFront()) return;
        list.SetMaterial(GetMaterial());
        for (int step = 0; step < kSides; step += 2) {
            list.AddQuad(GetTexture(), {At(Vec2(0)), At(Rim(step)), At(Rim(step + 1)), At(Rim(step + 2))});
        }
    }

private:
    static constexpr int kSides = 24;

    static Vec2 Rim(int step) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / kSides;
        return Vec2(std::cos(angle), std::sin(angle)) / 2.0f;
    }

    Corner At(Vec2 point) const { return {Vec3(point * Size(), 0), point + 0.5f, GetColor()}; }
};

}  // namespace

VELTRUNE_ELEMENT("disc3d", DiscRenderer);

}  // namespace veltrune
