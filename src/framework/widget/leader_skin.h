#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// A sprite that shows one cut-out of a leader's portrait, from the skin's own atlas.
class LeaderSkinSprite : public WidgetBase {
public:
    enum class SpriteName { All, Face, Icon, SelectBattleL, SelectBattleS, SelectButton };
    /// The size of each cut-out, by `SpriteName`.
    static constexpr std::array<Vec2, 6> MASKSIZE{
        {{670, 876}, {341, 180}, {204, 205}, {390, 625}, {390, 486}, {164, 371}}};

    /// Keeps the cut-out. False, changing nothing, for a skin without an atlas.
    bool SetSkin(uint32_t skinId);
    /// Takes the cut-out's size too.
    void SetSprite(SpriteName spriteName);
    void SetSkinSprite(uint32_t skinId, SpriteName spriteName);

    /// The atlas that holds the cut-out. The small ones, which a screen shows many of at once, have an atlas of their
    /// own, so that a row of them does not keep every portrait whole; a skin without one has them all in one.
    static AtlasPtr LoadAtlas(uint32_t skinId, std::string_view cutOut);

private:
    uint32_t _skinId = 0;
};

/// A panel that clips its child "LeaderSkinSprite". For a skin without an atlas it shows the plain portrait in its
/// child "LeaderSkinTexture", if it has one.
class LeaderSkinMask : public WidgetBase {
public:
    using SpriteName = LeaderSkinSprite::SpriteName;
    /// The cut-outs drawn without clipping.
    enum class NonMaskType { Face, Icon, SelectButton };

    void SetSkin(uint32_t skinId);
    void SetMask(SpriteName spriteName);
    void SetSkinMask(uint32_t skinId, SpriteName spriteName);

    void OnCreate() override;

private:
    Ref<LeaderSkinSprite> _skinSprite;
    SceneObject _skinTexture;
    bool _isTexture = false;
};

}  // namespace veltrune
