#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/draw/texture.h"

namespace veltrune {

enum class Blend : std::uint8_t { kMix, kAdd, kSub, kMul };

/// A card's background writes its stencil index; its decorations are drawn only where they find it.
enum class StencilUse : std::uint8_t { kNone, kWrite, kTest };

/// A named way of drawing. All of them exist from the start and are compared by address.
struct Shader {
    static constexpr int kDefaultQueue = 3000;
    static constexpr int kForeFrontQueue = 4000;

    static constexpr std::string_view kUnlitTexture = "Unlit/Texture";
    static constexpr std::string_view kUnlitTransparent = "Unlit/Transparent";
    static constexpr std::string_view kWidget = "Unlit/Transparent Colored";
    static constexpr std::string_view kSprite = "Sprites/Default";
    static constexpr std::string_view kText = "Quorvant/TextMesh/Default";
    static constexpr std::string_view kTextGrey = "Quorvant/TextMesh/Grayscale";
    static constexpr std::string_view kSdfText = "Text/Distance Field";
    static constexpr std::string_view kSdfTextGrey = "Quorvant/Grayscale/Text/Distance Field";
    static constexpr std::string_view kParticleAdd = "Particles/Additive";
    static constexpr std::string_view kParticleAlpha = "Particles/Alpha Blended";
    static constexpr std::string_view kMobileParticleAdd = "Mobile/Particles/Additive";
    static constexpr std::string_view kMobileParticleAlpha = "Mobile/Particles/Alpha Blended";
    static constexpr std::string_view kGrey = "Quorvant/Grayscale";

    std::string name;
    Blend blend = Blend::kMix;
    StencilUse stencil = StencilUse::kNone;
    bool isGrey = false;
    float brightness = 1;
    int renderQueue = kDefaultQueue;

    /// Null for an unknown name. docs/drawing.md lists the names.
    static const Shader* Find(std::string_view name);
    /// The shader of a cut-in's part: plain, grey, masked to a special card, or both.
    static const Shader& ForCutin(Blend blend, bool isGrey = false, bool isMasked = false);
};

/// How one renderer is drawn. A plain value: changing it affects no other renderer.
class Material {
public:
    /// An unknown shader is logged and replaced by the plain one.
    explicit Material(std::string_view shaderName = Shader::kUnlitTransparent, TexturePtr texture = nullptr);
    explicit Material(const Shader& shader, TexturePtr texture = nullptr)
        : mainTexture(std::move(texture)), _shader(&shader) {}

    /// A material with the texture at that path, or nothing when it is missing.
    static std::optional<Material> Load(std::string_view path);

    const Shader& GetShader() const { return *_shader; }
    const std::string& ShaderName() const { return _shader->name; }
    /// Also goes back to the shader's own queue.
    void SetShader(const Shader& shader);
    /// Logs an unknown name and keeps the present shader.
    void SetShader(std::string_view name);

    int RenderQueue() const { return _renderQueue > 0 ? _renderQueue : _shader->renderQueue; }
    /// Below 1 means the shader's own queue.
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// "_MainTex".
    TexturePtr mainTexture;
    /// Added to the texture coordinates, which then wrap.
    Vec2 mainTextureOffset{0, 0};
    /// "_TintColor": multiplies every vertex colour.
    Color tintColor{1, 1, 1, 1};
    /// "_GrayScaleColor": the weights of a grey shader.
    Color grayScaleColor{0.3f, 0.6f, 0.1f, 1};
    /// "_Stencil": 1 to 255 for the special-card shaders; 0 masks nothing.
    int stencil = 0;

private:
    const Shader* _shader;
    int _renderQueue = 0;
};

}  // namespace veltrune
