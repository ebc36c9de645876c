#pragma once

#include "engine/draw/renderer.h"
#include "framework/behaviour_base.h"

namespace veltrune {

/// Scrolls a further texture over its object's quad:
/// `<UVAnimation shader="Particles/Additive" texture="Path" addOffset="0 -1" tintColor="#ffffff"/>`.
class UVAnimation : public BehaviourBase {
public:
    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnUpdate() override;

private:
    const Shader* _shader = nullptr;
    TexturePtr _texture;
    /// Per second.
    Vec2 _addOffset{1, 1};
    Color _tintColor;
    Vec2 _offset{0, 0};
    Ref<Renderer> _meshRender;
    size_t _materialIndex = 0;
};

}  // namespace veltrune
