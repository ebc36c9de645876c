#pragma once

#include <optional>

#include "engine/anim/keys.h"
#include "engine/draw/material.h"

namespace veltrune {

/// A sprite of the shared effect atlas ("glow"), of another atlas ("Atlas/Path:Name") or a texture ("Image/Path").
/// Fails the node when there is none.
Sprite ReadEffectSprite(const TemplateNode& node);
/// The shared effect atlas. Whoever holds it keeps its picture loaded when the assets that nobody holds are unloaded.
AtlasPtr LoadEffectAtlas();
Blend ReadBlend(const TemplateNode& node, Blend fallback);

/// A number drawn anew for each particle, written "2" or "1~3".
struct Spread {
    float low = 0;
    float high = 0;

    float Draw() const;
};

/// A colour drawn anew for each particle: "#f80", "#f80~#ff0" or "rainbow".
struct Palette {
    static std::optional<Palette> Read(const TemplateNode& node);
    Color Draw() const;

    Color low;
    Color high;
    bool isRainbow = false;
};

/// What an `<emit>` says. Lengths are effect units, angles degrees clockwise from up. See docs/effects.md.
struct Emitter {
    enum class Shape { kDisc, kRing, kBox, kFrame };

    static Emitter Read(const TemplateNode& node);

    Sprite sprite;
    Blend blend = Blend::kAdd;

    // When
    int count = 0;
    float perSecond = 0;
    float perUnitMoved = 0;
    float duration = 0;
    bool prewarms = false;

    // Where
    Shape shape = Shape::kDisc;
    /// Half the width and height.
    Vec2 extent{0};
    Vec2 offset{0};
    bool isEven = false;
    bool staysBehind = false;

    // Flight
    Spread life{0.6f, 0.6f};
    Spread speed;
    /// Away from the centre when absent.
    std::optional<Spread> direction;
    float drag = 0;
    Vec2 gravity{0};
    Spread orbit;
    float sway = 0;

    // Look
    Spread size{1, 1};
    Vec2 aspect{1};
    Vec2 pivot{0};
    Spread angle;
    Spread spin;
    Spread tumble;
    bool facesFlight = false;
    float alpha = 1;
    /// The alpha and the relative size of a white copy drawn on top.
    Vec2 hot{0};
    /// For a round sprite that is clear within this share of its half-width: only the band around the clear middle is
    /// drawn, as a ring of quads, which spares the pixels of the middle and the corners.
    float hollow = 0;
    /// For a sprite that is clear within this share of its half-width and half-height about its middle, such as the
    /// outline of a card: only the frame around the clear middle is drawn. Both are 0 for a sprite drawn whole.
    Vec2 hollowFrame{0};
    /// How deeply and how often a second the alpha dips.
    Vec2 pulse{0};
    /// The point of its life at which a particle waits for as long as the system loops.
    std::optional<float> hold;
    Keys grow;
    Keys fade;
    Keys tint;
};

}  // namespace veltrune
