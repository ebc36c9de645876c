/*
 * Shows a leader's skin as one of several cut-outs, clipped by a mask texture where the cut-out
 * needs it. The mask drives its child sprite: the skin is tried there first, and if no atlas
 * loads, a plain texture takes over when the child and the master data allow it. The outcome is
 * remembered and decides whether a later mask call has any effect, so the skin has to be set
 * before the mask.
 */
#include "framework/widget/leader_skin.h"

#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

// Indexed by the value of SpriteName, as MASKSIZE is, so all three must keep the same order. The
// names also serve as sprite names and as mask file names.
constexpr std::array kSpriteNames{"All", "Face", "Icon", "SelectBattleL", "SelectBattleS", "SelectButton"};
constexpr std::array kNonMaskNames{"Face", "Icon", "SelectButton"};

std::string_view NameOf(LeaderSkinSprite::SpriteName spriteName) {
    return kSpriteNames.at(static_cast<size_t>(spriteName));
}

/// By name, as the two enumerations only share their names.
bool IsNonMask(LeaderSkinSprite::SpriteName spriteName) {
    // Icon, for example, is 2 in SpriteName but 1 in NonMaskType. The assertion compares the count
    // alone, 3 against 2 + 1, so it does not notice a renamed entry.
    static_assert(kNonMaskNames.size() == static_cast<size_t>(LeaderSkinMask::NonMaskType::SelectButton) + 1);
    return std::ranges::find(kNonMaskNames, NameOf(spriteName)) != kNonMaskNames.end();
}

}  // namespace

AtlasPtr LeaderSkinSprite::LoadAtlas(uint32_t skinId, std::string_view cutOut) {
    // A small cut-out falls through to the full atlas when the skin has no small one.
    if (std::ranges::find(kNonMaskNames, cutOut) != kNonMaskNames.end()) {
        if (AtlasPtr small = GameUtils::LoadAtlas(fmt::format("Image/Skin/{}/Small", skinId))) return small;
    }
    return GameUtils::LoadAtlas(fmt::format("Image/Skin/{0}/{0}", skinId));
}

bool LeaderSkinSprite::SetSkin(uint32_t skinId) {
    const Ref<SpriteWidget> sprite = GetComponent<SpriteWidget>();
    // The atlas depends on the cut-out as well as the skin, so the current sprite name goes into
    // the choice.
    const AtlasPtr atlas = LoadAtlas(skinId, sprite->SpriteName());
    if (!atlas) return false;
    _skinId = skinId;
    sprite->SetAtlas(atlas);
    return true;
}

void LeaderSkinSprite::SetSprite(SpriteName spriteName) {
    const Ref<SpriteWidget> sprite = GetComponent<SpriteWidget>();
    // Going from "All" to "Face" can mean another atlas, so it is chosen again. Id 0 means that no
    // skin has been set, and the present atlas stays.
    if (_skinId != 0) {
        if (const AtlasPtr atlas = LoadAtlas(_skinId, NameOf(spriteName))) sprite->SetAtlas(atlas);
    }
    sprite->SetSpriteName(std::string(NameOf(spriteName)));
    sprite->SetSize(MASKSIZE.at(static_cast<size_t>(spriteName)));
}

void LeaderSkinSprite::SetSkinSprite(uint32_t skinId, SpriteName spriteName) {
    SetSkin(skinId);
    SetSprite(spriteName);
}

void LeaderSkinMask::OnCreate() {
    _skinSprite = GetChildren<LeaderSkinSprite>("LeaderSkinSprite");
    _skinTexture = FindChild("LeaderSkinTexture");
    if (_skinTexture) _skinTexture.SetActive(false);
}

void LeaderSkinMask::SetSkin(uint32_t skinId) {
    _isTexture = !_skinSprite->SetSkin(skinId);
    const auto skin = _isTexture && _skinTexture ? LeaderSkinMaster::Instance().TryGetValue(skinId) : nullptr;
    // The sprite gives way only if there is both a texture child and a master row. Otherwise it
    // stays visible, with the atlas it had before.
    _skinSprite->SetActive(!skin);
    if (_skinTexture) _skinTexture.SetActive(skin != nullptr);
    if (!skin) return;
    ReplaceTexture(_skinTexture, skin->GetTexturePath(LeaderSkinMaster::ExpressionKind::kNormal));
    _skinTexture.GetComponent<TextureWidget>()->MakePixelPerfect();
}

void LeaderSkinMask::SetMask(SpriteName spriteName) {
    if (_isTexture) return;
    const bool isMasked = !IsNonMask(spriteName);
    const Ref<Panel> panel = GetComponent<Panel>();
    panel->SetClipping(isMasked ? Panel::Clipping::kTextureMask : Panel::Clipping::kNone);
    if (isMasked) {
        panel->SetMaskTexture(GameUtils::LoadTexture(fmt::format("Image/Mask/{}", NameOf(spriteName))));
        panel->SetClipRegion(Vec2(0), LeaderSkinSprite::MASKSIZE.at(static_cast<size_t>(spriteName)));
    }
    _skinSprite->SetSprite(spriteName);
}

void LeaderSkinMask::SetSkinMask(uint32_t skinId, SpriteName spriteName) {
    // Sets _isTexture, which SetMask reads to leave a plain portrait alone.
    SetSkin(skinId);
    SetMask(spriteName);
}

VELTRUNE_COMPONENT(LeaderSkinSprite);
VELTRUNE_COMPONENT(LeaderSkinMask);

}  // namespace veltrune
