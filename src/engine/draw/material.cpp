/*
 * Builds the fixed table of shaders by name and lets materials pick from it. The table is made on
 * the first lookup and never changes afterwards, so the addresses it gives out stay valid and can
 * stand for the shader's identity. A material holds such an address along with its own queue, and
 * choosing a shader by name goes through the table before anything in the material changes.
 */
#include "engine/draw/material.h"

#include <array>
#include <map>

#include "engine/base/log.h"

namespace veltrune {
namespace {

constexpr std::string_view kGreyPrefix = "Quorvant/Grayscale/";
constexpr std::string_view kMaskedPrefix = "Quorvant/SpecialCard/";
constexpr std::string_view kMaskedGreyPrefix = "Quorvant/SpecialCard/Grayscale/";
constexpr std::string_view kForeFrontPrefix = "Quorvant/Battle/ForeFront";
constexpr float kDimBrightness = 0.5f;

/// In the order of `Blend`.
constexpr std::array<std::string_view, 4> kCutinNames = {"Cutin/Mix", "Cutin/Add", "Cutin/Sub", "Cutin/Mul"};

class ShaderTable {
public:
    ShaderTable() {
        for (const std::string_view name : {Shader::kUnlitTexture, Shader::kUnlitTransparent, Shader::kWidget,
                                            Shader::kSprite, Shader::kSdfText, Shader::kParticleAlpha}) {
            AddFamily(name, Blend::kMix);
        }
        AddFamily(Shader::kParticleAdd, Blend::kAdd);
        // The index doubles as the `Blend` value, so a new blend needs its name at the same place
        // in `kCutinNames`.
        for (std::size_t i = 0; i < kCutinNames.size(); ++i) AddFamily(kCutinNames[i], static_cast<Blend>(i));

        Add("", Shader::kMobileParticleAdd, {.blend = Blend::kAdd});
        Add("", Shader::kMobileParticleAlpha, {});
        Add("", Shader::kText, {});
        Add("", Shader::kTextGrey, {.isGrey = true});
        Add("", Shader::kGrey, {.isGrey = true});
        Add("", "Quorvant/Scenario/Dim", {.brightness = kDimBrightness});
        Add(kMaskedPrefix, "Background", {.stencil = StencilUse::kWrite});
        Add(kMaskedGreyPrefix, "Background", {.stencil = StencilUse::kWrite, .isGrey = true});

        for (const char* name :
             {"UnlitTexture", "UnlitTransparent", "TextMesh", "SdfText", "Sprites", "ParticleAlpha"}) {
            // This prefix has no closing slash, so the names run on, as in
            // "Quorvant/Battle/ForeFrontSprites".
            Add(kForeFrontPrefix, name, {.renderQueue = Shader::kForeFrontQueue});
        }
        Add(kForeFrontPrefix, "ParticleAdd", {.blend = Blend::kAdd, .renderQueue = Shader::kForeFrontQueue});
        Add("", "Quorvant/Battle/SpecialCard/ForeFrontBackground",
            {.stencil = StencilUse::kWrite, .renderQueue = Shader::kForeFrontQueue});
    }

    const Shader* Find(std::string_view name) const {
        const auto found = _shaders.find(name);
        return found == _shaders.end() ? nullptr : &found->second;
    }

private:
    void Add(std::string_view prefix, std::string_view name, Shader shader) {
        shader.name = std::string(prefix).append(name);
        // `emplace` keeps the first shader if a name is added twice.
        _shaders.emplace(shader.name, shader);
    }

    // Registers four variants of one name: plain, grey, masked and masked grey. The masked ones
    // only test the stencil; the "Background" shaders under the same prefixes write it.
    // `kSdfTextGrey` has no line of its own because it is the grey variant of `kSdfText`.
    void AddFamily(std::string_view name, Blend blend) {
        Add("", name, {.blend = blend});
        Add(kGreyPrefix, name, {.blend = blend, .isGrey = true});
        Add(kMaskedPrefix, name, {.blend = blend, .stencil = StencilUse::kTest});
        Add(kMaskedGreyPrefix, name, {.blend = blend, .stencil = StencilUse::kTest, .isGrey = true});
    }

    std::map<std::string, Shader, std::less<>> _shaders;
};

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    static const ShaderTable table;
    return table.Find(name);
}

const Shader& Shader::ForCutin(Blend blend, bool isGrey, bool isMasked) {
    const std::string_view prefix =
        isMasked ? (isGrey ? kMaskedGreyPrefix : kMaskedPrefix) : (isGrey ? kGreyPrefix : "");
    // The result can be dereferenced unchecked because the table holds every cut-in name under all
    // four prefixes. Additive, grey and masked gives "Quorvant/SpecialCard/Grayscale/Cutin/Add".
    return *Find(std::string(prefix).append(kCutinNames[static_cast<std::size_t>(blend)]));
}

Material::Material(std::string_view shaderName, TexturePtr texture) : mainTexture(std::move(texture)) {
    static const Shader* const plain = Shader::Find(Shader::kUnlitTransparent);
    // Set before the name is tried, as `SetShader` leaves the present shader alone when the name
    // is unknown and `_shader` must never be left unset.
    _shader = plain;
    if (shaderName != plain->name) SetShader(shaderName);
}

std::optional<Material> Material::Load(std::string_view path) {
    TexturePtr texture = Texture::Load(path);
    if (!texture) return std::nullopt;
    return Material(Shader::kUnlitTexture, std::move(texture));
}

void Material::SetShader(const Shader& shader) {
    _shader = &shader;
    // Zero makes `RenderQueue` fall back to the shader's queue, so a queue of one's own has to be
    // set after the shader.
    _renderQueue = 0;
}

void Material::SetShader(std::string_view name) {
    const Shader* shader = Shader::Find(name);
    if (!shader) return Log::Error("There is no shader \"{}\"", name);
    SetShader(*shader);
}

}  // namespace veltrune
