/*
 * Builds the description of an emitter from an element's attributes and makes the random draws for
 * its spreads and colors. Values written as "a~b" are kept as two ends and drawn between later; a
 * single value gives equal ends. `Emitter::Read` settles first whether particles come as a stream,
 * because later defaults depend on it. Cut-in pictures use the same reading of sprites, blends and
 * colors.
 */
#include "engine/anim/emitter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/text.h"
#include "engine/core/random.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

constexpr std::string_view kEffectAtlas = "Effect/Sprites";

/// Parses both ends of "a~b", or the one value twice.
template <class T, class Parser>
std::optional<T> ReadEnds(const TemplateNode& node, std::string_view attribute, Parser parse) {
    if (!node.Has(attribute)) return std::nullopt;
    const std::vector<std::string> ends = Split(node.Get(attribute), '~');
    try {
        return T{parse(ends.front()), parse(ends.back())};
    } catch (const FormatError& error) {
        node.Fail(fmt::format("{}: {}", attribute, error.what()));
    }
}

std::optional<Spread> ReadSpread(const TemplateNode& node, std::string_view attribute) {
    return ReadEnds<Spread>(node, attribute, Parse<float>);
}

void ReadShape(const TemplateNode& node, Emitter& emitter) {
    using enum Emitter::Shape;
    // The four attributes share one extent, so the last one present in this order wins.
    if (node.Read("disc", emitter.extent)) emitter.shape = kDisc;
    if (node.Read("ring", emitter.extent)) emitter.shape = kRing;
    if (node.Read("box", emitter.extent)) emitter.shape = kBox;
    if (node.Read("frame", emitter.extent)) emitter.shape = kFrame;
    // Box and frame are written as full sizes and kept as halves: 4 by 2 becomes 2 by 1.
    if (emitter.shape == kBox || emitter.shape == kFrame) emitter.extent /= 2.0f;
    node.Read("offset", emitter.offset);
    node.Read("even", emitter.isEven);
    // An emitter that emits by movement leaves its particles behind by default, so `trail` must
    // have been read before.
    emitter.staysBehind = node.Get("world", emitter.perUnitMoved > 0);
}

void ReadFlight(const TemplateNode& node, Emitter& emitter) {
    emitter.life = ReadSpread(node, "life").value_or(emitter.life);
    if (emitter.life.low <= 0) node.Fail("life must be above 0");
    emitter.speed = ReadSpread(node, "speed").value_or(Spread());
    // Stays empty without the attribute, unlike the other spreads here, so that a missing
    // direction differs from 0.
    emitter.direction = ReadSpread(node, "dir");
    emitter.orbit = ReadSpread(node, "orbit").value_or(Spread());
    node.Read("drag", emitter.drag);
    node.Read("gravity", emitter.gravity);
    node.Read("sway", emitter.sway);
}

void ReadLook(const TemplateNode& node, Emitter& emitter) {
    emitter.sprite = ReadEffectSprite(node);
    emitter.blend = ReadBlend(node, Blend::kAdd);
    emitter.size = ReadSpread(node, "size").value_or(emitter.size);
    // Scaled so that the height is 1 before stretching: a sprite of 64 by 32 gives 2 by 1.
    emitter.aspect = node.Get("stretch", Vec2(1)) * emitter.sprite.size / emitter.sprite.size.y;
    emitter.angle = ReadSpread(node, "angle").value_or(Spread());
    emitter.spin = ReadSpread(node, "spin").value_or(Spread());
    emitter.tumble = ReadSpread(node, "tumble").value_or(Spread());
    node.Read("pivot", emitter.pivot);
    node.Read("align", emitter.facesFlight);
    node.Read("alpha", emitter.alpha);
    node.Read("hot", emitter.hot);
    std::vector<float> hollow;
    node.Read("hollow", hollow);
    // The range test is negated so that NaN, which fails both comparisons, is rejected too.
    if (hollow.size() > 2 || std::ranges::any_of(hollow, [](float share) { return !(share >= 0 && share < 1); })) {
        node.Fail("hollow must be one or two shares from 0 to below 1");
    }
    if (hollow.size() == 1) emitter.hollow = hollow[0];
    // A clear rectangle without width or height clears nothing, as a single 0 does.
    if (hollow.size() == 2 && hollow[0] > 0 && hollow[1] > 0) emitter.hollowFrame = {hollow[0], hollow[1]};
    node.Read("pulse", emitter.pulse);
    if (node.Has("hold")) emitter.hold = node.Get<float>("hold");
    emitter.grow = Keys::Read(node, "grow", 1);
    emitter.fade = Keys::Read(node, "fade", 1);
    emitter.tint = Keys::Read(node, "tint", 1);
}

}  // namespace

Sprite ReadEffectSprite(const TemplateNode& node) {
    const std::string name = node.Get("sprite");
    // A bare name belongs to the effect atlas: spark becomes Effect/Sprites:spark. A name with a
    // slash or colon is taken as it is.
    const bool isShared = name.find_first_of("/:") == name.npos;
    Sprite sprite = Sprite::Load(isShared ? fmt::format("{}:{}", kEffectAtlas, name) : name);
    if (!sprite) node.Fail(fmt::format("no sprite \"{}\"", name));
    return sprite;
}

AtlasPtr LoadEffectAtlas() { return Atlas::Load(kEffectAtlas); }

Blend ReadBlend(const TemplateNode& node, Blend fallback) {
    node.ReadEnum("blend", fallback, {"mix", "add", "sub", "mul"});
    return fallback;
}

// Equal ends return without using up a random number.
float Spread::Draw() const { return low == high ? low : Lerp(low, high, Random::Cosmetic().Value()); }

std::optional<Palette> Palette::Read(const TemplateNode& node) {
    if (node.Get("color", "") == "rainbow") return Palette{{}, {}, true};
    return ReadEnds<Palette>(node, "color", ParseColor);
}

Color Palette::Draw() const {
    // A rainbow's two ends are equal as well, so it has to be excluded here.
    if (!isRainbow && low == high) return low;
    const float t = Random::Cosmetic().Value();
    if (!isRainbow) return Lerp(low, high, t);
    // The channels are cosines a third of a turn apart, each between 0.3 and 1; a t of 0 gives 1,
    // 0.475 and 0.475, a light red.
    const auto channel = [t](float phase) { return 0.65f + 0.35f * std::cos(glm::radians(360 * t - phase)); };
    return {channel(0), channel(120), channel(240), 1};
}

Emitter Emitter::Read(const TemplateNode& node) {
    Emitter emitter;
    node.Read("rate", emitter.perSecond);
    node.Read("trail", emitter.perUnitMoved);
    // Without `rate` or `trail`, the count defaults to 1 and the time to 0; with either, to 0 and
    // 1. A stream can still be given a count of its own.
    const bool isStream = emitter.perSecond > 0 || emitter.perUnitMoved > 0;
    emitter.count = node.Get("count", isStream ? 0 : 1);
    emitter.duration = node.Get("time", isStream ? 1.0f : 0.0f);
    node.Read("prewarm", emitter.prewarms);
    ReadShape(node, emitter);
    ReadFlight(node, emitter);
    ReadLook(node, emitter);
    return emitter;
}

}  // namespace veltrune
