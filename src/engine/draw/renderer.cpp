/*
 * Turns a renderer's local area, materials and sorting fields into world bounds and a draw order,
 * and fills those fields from a template or another renderer. QuadRenderer calls Read and CopyFrom
 * here before handling its own fields.
 */
#include "engine/draw/renderer.h"

#include "engine/core/object.h"
#include "engine/scene/template_node.h"

namespace veltrune {

WorldBounds Renderer::Bounds() const {
    const Rect area = LocalBounds();
    const Mat4& world = GetObject().WorldMatrix();
    const Vec3 center(world * Vec4(area.Center(), 0, 1));
    // The first two columns are the local axes in world space; summing their absolute parts
    // encloses the rectangle however it is turned. A 2 by 1 area turned 90 degrees about z has
    // half extents (0.5, 1, 0).
    const Vec3 extent = (glm::abs(Vec3(world[0]) * area.width) + glm::abs(Vec3(world[1]) * area.height)) * 0.5f;
    return {center - extent, center + extent};
}

DrawOrder Renderer::Order(const DrawState& state) const {
    // Within a model the stack decides: a frame moved to a late queue must not cover the numbers that lie on it.
    const int queue = state.group ? GetMaterial().GetShader().renderQueue : GetMaterial().RenderQueue();
    return {_sortingLayer, _sortingOrder, queue, state.order.panelDepth, state.order.depth};
}

void Renderer::Read(const TemplateNode& node) {
    node.ReadEnum("sortingLayer", _sortingLayer, kSortingLayerNames);
    node.Read("sortingOrder", _sortingOrder);
    node.Read("color", _color);
    if (std::string name; node.Read("shader", name)) {
        const Shader* shader = Shader::Find(name);
        if (!shader) node.Fail("there is no shader \"" + name + "\"");
        GetMaterial().SetShader(*shader);
    }
    if (int queue = 0; node.Read("queue", queue)) GetMaterial().SetRenderQueue(queue);
}

void Renderer::CopyFrom(const Component& source) {
    const auto& other = static_cast<const Renderer&>(source);
    _sortingLayer = other._sortingLayer;
    _sortingOrder = other._sortingOrder;
    _color = other._color;
    _materials = other._materials;
}

}  // namespace veltrune
