#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/draw/drawable.h"
#include "engine/draw/material.h"
#include "engine/scene/layers.h"

namespace veltrune {

struct WorldBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 Size() const { return max - min; }
    Vec3 Center() const { return (min + max) * 0.5f; }
};

/// The base of everything drawn that is not a widget: quads, 3D text, particles and cut-ins.
/// It has its own sorting layer and order and its own materials; depths, alpha and clipping come from above.
class Renderer : public Drawable {
public:
    /// 0 (back) to 6.
    int SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(int layer) { _sortingLayer = layer; }
    void SetSortingLayer(veltrune::SortingLayer layer) { _sortingLayer = static_cast<int>(layer); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Never empty. The first one gives the render queue.
    std::vector<Material>& Materials() { return _materials; }
    const std::vector<Material>& Materials() const { return _materials; }
    Material& GetMaterial() { return _materials.front(); }
    const Material& GetMaterial() const { return _materials.front(); }

    /// What an animator's colour track sets. Each kind of renderer applies it in its `Draw`.
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    /// What is drawn, in the local x-y plane.
    virtual Rect LocalBounds() const { return {}; }
    WorldBounds Bounds() const;

    DrawOrder Order(const DrawState& state) const override;
    bool SortsByDistance() const override { return true; }
    /// Takes `sortingLayer`, `sortingOrder`, `color`, `shader` and `queue`.
    void Read(const TemplateNode& node) override;
    void CopyFrom(const Component& source) override;

private:
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    Color _color{1, 1, 1, 1};
    std::vector<Material> _materials{Material()};
};

}  // namespace veltrune
