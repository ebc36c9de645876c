#include "framework/widget/leader_skin.h"

#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

struct CutOut {
    const char* name;
    Vec2 size;
    bool isMasked;
};

const CutOut& CutOutOf(LeaderSkinSprite::SpriteName spriteName) {
    static const std::array<CutOut, 6> kCutOuts{{
        {"All", {670, 876}, true},
        {"Face", {341, 180}, false},
        {"Icon", {204, 205}, false},
        {"SelectBattleL", {390, 625}, true},
        {"SelectBattleS", {390, 486}, true},
        {"SelectButton", {164, 371}, false},
    }};
    return kCutOuts.at(static_cast<size_t>(spriteName));
}

}  // namespace

bool LeaderSkinSprite::SetSkin(uint32_t skinId) {
    const AtlasPtr atlas = GameUtils::LoadAtlas(fmt::format("Image/Skin/{0}/{0}", skinId));
    if (atlas) GetComponent<SpriteWidget>()->SetAtlas(atlas);
    return atlas != nullptr;
}

void LeaderSkinSprite::SetSprite(SpriteName spriteName) {
    const Ref<SpriteWidget> sprite = GetComponent<SpriteWidget>();
    sprite->SetSpriteName(CutOutOf(spriteName).name);
    sprite->SetSize(CutOutOf(spriteName).size);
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
    _skinSprite->SetActive(!skin);
    if (_skinTexture) _skinTexture.SetActive(skin != nullptr);
    if (!skin) return;
    ReplaceTexture(_skinTexture, skin->GetTexturePath(LeaderSkinMaster::ExpressionKind::kNormal));
    _skinTexture.GetComponent<TextureWidget>()->MakePixelPerfect();
}

void LeaderSkinMask::SetMask(SpriteName spriteName) {
    if (_isTexture) return;
    const CutOut& cutOut = CutOutOf(spriteName);
    const Ref<Panel> panel = GetComponent<Panel>();
    panel->SetClipping(cutOut.isMasked ? Panel::Clipping::kTextureMask : Panel::Clipping::kNone);
    if (cutOut.isMasked) {
        panel->SetMaskTexture(GameUtils::LoadTexture(fmt::format("Image/Mask/{}", cutOut.name)));
        panel->SetClipRegion(Vec2(0), cutOut.size);
    }
    _skinSprite->SetSprite(spriteName);
}

void LeaderSkinMask::SetSkinMask(uint32_t skinId, SpriteName spriteName) {
    SetSkin(skinId);
    SetMask(spriteName);
}

VELTRUNE_COMPONENT(LeaderSkinSprite);
VELTRUNE_COMPONENT(LeaderSkinMask);

}  // namespace veltrune
