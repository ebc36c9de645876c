#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/draw/drawable.h"
#include "engine/scene/layers.h"

namespace veltrune {

class Camera;

/// Walks the scene tree and lists its quads back to front. There is no depth buffer: this order is all there is.
class ScenePainter {
public:
    /// What all cameras see, stacked. The list lasts until the next call, or until it is let go.
    const DrawList& PaintScreen(PixelSize target);
    /// What one camera sees of a rectangle of the logical screen, stretched over a target of that many pixels.
    const DrawList& PaintCamera(const Camera& camera, const PixelRect& area, PixelSize target);
    /// Ends the last list early, so that it no longer holds its pictures.
    void LetGo();

private:
    struct Item {
        Drawable* drawable;
        DrawState state;
        Layer layer;
        /// The same for all of a sorting group, and rising in tree order.
        int unit;
    };

    struct SortKey {
        DrawOrder order;
        std::int64_t nearness;
        int unit;
        std::int64_t stackHeight;
        int index;

        auto operator<=>(const SortKey&) const = default;
    };

    void CollectScene();
    void Collect(const Object& object, const DrawState& inherited, int unit);
    SortKey KeyOf(int index, const Mat4& view, float resolution) const;
    void Paint(const Camera& camera, const Mat4& crop);

    std::vector<Item> _items;
    std::vector<SortKey> _keys;
    DrawList _list;
};

}  // namespace veltrune
