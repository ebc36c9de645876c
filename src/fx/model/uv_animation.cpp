/*
 * Adds one more material to the object's renderer and moves its texture offset in every update.
 * Read has to come before OnCreate, which removes the component if shader, texture or renderer is
 * missing.
 */
#include "fx/model/uv_animation.h"

#include "engine/core/time.h"
#include "engine/scene/template_registry.h"

namespace veltrune {

VELTRUNE_COMPONENT(UVAnimation);

void UVAnimation::Read(const TemplateNode& node) {
    _shader = Shader::Find(node.Get("shader", ""));
    _texture = Texture::Load(node.Get("texture", ""));
    node.Read("addOffset", _addOffset);
    node.Read("tintColor", _tintColor);
    node.Read("offset", _offset);
}

void UVAnimation::OnCreate() {
    _meshRender = GetObject().GetComponent<Renderer>();
    if (!_shader || !_texture || !_meshRender) return GetObject().RemoveComponents<UVAnimation>();
    // Taken before the append, so it is the new material's index.
    _materialIndex = _meshRender->Materials().size();
    _meshRender->Materials().emplace_back(*_shader, _texture).tintColor = _tintColor;
}

void UVAnimation::OnUpdate() {
    // The fraction stays from 0 up to 1 for negative speeds too: -0.1 becomes 0.9.
    _offset = glm::fract(_offset + Time::DeltaTime() * _addOffset);
    if (!_meshRender || _materialIndex >= _meshRender->Materials().size()) return;
    _meshRender->Materials()[_materialIndex].mainTextureOffset = _offset;
}

}  // namespace veltrune
