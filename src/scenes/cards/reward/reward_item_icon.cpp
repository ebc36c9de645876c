/*
 * Builds the icon of one reward and fills it from the reward's category and value. The overloads
 * that are given a reward go on to Init, which lets ShowPicture choose an atlas sprite or a
 * texture and then sizes it with SetMaxHeight. Each kind has its own child object, and ShowOnly
 * switches between them, so an icon can be filled again with another reward. A caller that wants a
 * different height sets it after the fill.
 */
#include "scenes/cards/reward/reward_item_icon.h"

#include <cmath>

#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"

namespace veltrune {
namespace {

// ShowOnly and SetMaxHeight walk this list, so a picture child missing from it would be neither
// hidden nor sized.
constexpr const char* kPictures[] = {"TextureIcon", "SpriteIcon"};

/// The picture of a currency is a heap that grows with the amount.
std::string HeapSuffix(RewardCategory currency, uint32_t amount) {
    // Credits and ether follow the reward rank: rank 1 keeps the plain sprite name, and ranks 2
    // and 3 add their digit.
    if (currency != RewardCategory::kRealPoint) {
        const int rank = RewardUtils::GetRewardRank(currency, amount);
        return rank > 1 ? std::to_string(rank) : "";
    }
    // Exactly 1000 has its own picture and must be tested first, since the table below would give
    // it "2".
    if (amount == 1000) return "4";
    constexpr std::pair<uint32_t, const char*> kHeaps[] = {{3000, "6"}, {2200, "5"}, {1200, "3"}, {100, "2"}};
    // The table runs from high to low and the first match wins: 2500 fails 3000, passes 2200 and
    // gives "5". An amount of 99 matches nothing and keeps the plain picture.
    for (const auto& [least, suffix] : kHeaps) {
        if (amount >= least) return suffix;
    }
    return "";
}

}  // namespace

Ref<RewardItemIcon> RewardItemIcon::Create(Ref<Object> parent) {
    return WidgetManager::CreateTemplate<RewardItemIcon>("UI/Scenes/HomeScene/LoginBonus/RewardItemIcon", parent);
}

Ref<RewardItemIcon> RewardItemIcon::Create(const RewardUtils::Format& format, Ref<Object> parent) {
    const Ref<RewardItemIcon> icon = Create(parent);
    icon->Init(format);
    return icon;
}

Ref<RewardItemIcon> RewardItemIcon::Create(std::string_view itemFormat, Ref<Object> parent) {
    return Create(RewardUtils::Format::ParseItemFormat(itemFormat), parent);
}

Ref<RewardItemIcon> RewardItemIcon::CreateIfExists(Ref<Object> parent, const std::string& obName) {
    // The search goes by name, so two icons under one parent need different names, or the second
    // call gets the first icon back.
    if (const auto existing = parent->Find<RewardItemIcon>(obName)) return existing;
    const Ref<RewardItemIcon> icon = Create(parent);
    icon->GetObject().SetName(obName);
    return icon;
}

Ref<RewardItemIcon> RewardItemIcon::CreateIfExists(const RewardUtils::Format& format, Ref<Object> parent,
                                                   const std::string& obName) {
    const Ref<RewardItemIcon> icon = CreateIfExists(parent, obName);
    icon->Init(format);
    return icon;
}

Ref<RewardItemIcon> RewardItemIcon::CreateIfExists(std::string_view itemFormat, Ref<Object> parent,
                                                   const std::string& obName) {
    return CreateIfExists(RewardUtils::Format::ParseItemFormat(itemFormat), parent, obName);
}

bool RewardItemIcon::Init() {
    if (!WidgetBase::Init()) return false;
    GetObject().SetName(kObjectName);
    return true;
}

void RewardItemIcon::Init(RewardCategory category, uint32_t value1) {
    // The picture comes before the sizing, which reads its native size. An unknown category throws
    // here, before either child has been changed.
    ShowPicture(category, value1);
    SetMaxHeight(kIconMaxHeight);
}

void RewardItemIcon::ShowPicture(RewardCategory category, uint32_t value1) {
    const AtlasPtr common = GameUtils::LoadAtlas(WidgetCommonSprite::kAtlasPath);
    switch (category) {
        using enum RewardCategory;
        case kGameMoney: return SetActiveAndReplaceSpriteIcon("Credit" + HeapSuffix(category, value1), common);
        case kCardPoint: return SetActiveAndReplaceSpriteIcon("Ether" + HeapSuffix(category, value1), common);
        case kRealPoint: return SetActiveAndReplaceSpriteIcon("Dia" + HeapSuffix(category, value1), common);
        case kRandomCardNormal:
        case kRandomCardSp: return SetActiveAndReplaceSpriteIcon("Card", common);
        case kSkin: return SetActiveAndReplaceSpriteIcon("Icon", LeaderSkinSprite::LoadAtlas(value1, "Icon"));
        case kSleeve: return SetActiveAndReplaceTextureIcon(SleeveMaster::GetUITextureName(value1));
        case kMat: return SetActiveAndReplaceTextureIcon(MatMaster::GetIconTexturePath(value1));
        case kCard: {
            const auto card = CardMaster::Instance().TryGetValue(value1);
            // The path uses the card's _contentsId, not the id that the reward carries.
            return SetActiveAndReplaceTextureIcon(card ? fmt::format("Image/Card/{}/Icon", card->_contentsId) : "");
        }
        case kItem: {
            const auto item = ItemMaster::Instance().TryGetValue(value1);
            return SetActiveAndReplaceTextureIcon(item ? item->GetIconPath() : "");
        }
        default: throw std::out_of_range("category");
    }
}

void RewardItemIcon::SetActiveAndReplaceSpriteIcon(const std::string& spriteName, AtlasPtr atlas) {
    ShowOnly("SpriteIcon");
    const auto sprite = GetChildren<SpriteWidget>("SpriteIcon");
    if (atlas) sprite->SetAtlas(std::move(atlas));
    sprite->SetSpriteName(spriteName);
}

void RewardItemIcon::SetActiveAndReplaceTextureIcon(const std::string& texturePath) {
    ShowOnly("TextureIcon");
    GetChildren<TextureWidget>("TextureIcon")->SetMainTexture(GameUtils::LoadTexture(texturePath));
}

void RewardItemIcon::ShowOnly(std::string_view child) {
    for (const char* name : kPictures) GetChildren(name).SetActive(name == child);
}

void RewardItemIcon::SetMaxHeight(int maxHeight) {
    for (const char* name : kPictures) {
        const auto picture = GetChildren<ImageWidget>(name);
        const Vec2 native = picture->NativeSize();
        // The width follows the height: a native size of 100 by 150 at height 230 gives 153.33,
        // rounded up to 154. Smaller pictures are enlarged too. One without a native height keeps
        // its size, which avoids a division by zero.
        if (native.y > 0) picture->SetSize({std::ceil(maxHeight * native.x / native.y), maxHeight});
    }
}

VELTRUNE_COMPONENT(RewardItemIcon);

}  // namespace veltrune
