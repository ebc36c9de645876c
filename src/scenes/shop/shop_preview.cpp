#include "scenes/shop/shop_preview.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/card_master.h"
#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

struct GiftPlace {
    Vec3 position;
    Vec3 rotation;
};

struct GiftLayout {
    float scale;
    std::vector<GiftPlace> places;
};

const Vec3 kUpright{-90, 0, 0};
const Vec3 kLeaningLeft{-78.8f, -90, 90};
const Vec3 kLeaningRight{-75.45f, 90, -90};

/// By the number of gifts, from one.
const GiftLayout kGiftLayouts[] = {
    {60, {{{-245, 135, 0}, kUpright}}},
    {45, {{{-322, 200, -30}, kLeaningLeft}, {{-115, 99, -50}, kLeaningRight}}},
    {41, {{{-349, 202, -30}, kLeaningLeft}, {{-112, 201, -50}, kLeaningRight}, {{-245, 75, -70}, kUpright}}},
    {39,
     {{{-328, 220, -50}, kLeaningLeft},
      {{-333, 77, -90}, kLeaningLeft},
      {{-112, 219, -30}, kLeaningRight},
      {{-111, 70, -70}, kLeaningRight}}},
    {37,
     {{{-314, 220, -30}, kLeaningLeft},
      {{-98, 219, -50}, kLeaningRight},
      {{-365, 48, -70}, {-76.58f, -90, 90}},
      {{-85, 48, -70}, {-76.58f, 90, -90}},
      {{-219, 64, -90}, kUpright}}},
};

uint32_t EntryOf(const std::string& list, size_t index) {
    const std::vector<uint32_t> ids = ParseIds(list);
    return index < ids.size() ? ids[index] : 0;
}

void SetItemAnimation(const SceneObject& item) {
    TweenPosition::Begin(*item, 1.5f, item.GetLocalPosition() + Vec3(0, 10, 0))->SetStyle(UiTween::Style::kPingPong);
}

}  // namespace

Ref<ShopPreview> ShopPreview::Create(const CosmeticItem& item, int index, Ref<Object> parent) {
    const auto preview = CreateShopView<ShopPreview>(CosmeticWord(item.category) + "Preview", parent);
    const uint32_t id = item.ids.at(index);
    uint32_t previewId = 0;
    if (item.category == kSleeve) {
        previewId = EntryOf(SleeveShopMaster::Instance().GetValueFromPrimaryKey(item.itemId)->_previewId, index);
    } else if (item.category == kMat) {
        previewId = EntryOf(MatShopMaster::Instance().GetValueFromPrimaryKey(item.itemId)->_previewId, index);
    } else {
        const auto& shop = LeaderSkinShopMaster::Instance();
        const auto row = shop.GetValueFromPrimaryKey(item.itemId);
        const auto member = item.isSet ? shop.GetValueFromPrimaryKey(EntryOf(row->_setItemIds, index)) : row;
        previewId = member->_previewId;
        preview->ReplaceTextString("ActorName/Label", ActorText(id));
        SetVoiceButton(*preview, "PlayVoiceButton", id);
        preview->SetItemPreview(member->_cardIds + (item.isSet ? "," + row->_cardIds : ""),
                                member->_sleeveIds + (item.isSet ? ":" + row->_sleeveIds : ""));
    }
    preview->SetBoard(*PreviewMaster::Instance().GetValueFromPrimaryKey(previewId), item.category, id);
    if (index == 0) preview->ReplaceTextString("BeforeButton/Label", "戻る");
    if (index + 1 == std::ssize(item.ids)) {
        preview->GetChildren("NextButton").SetActive(false);
        preview->GetChildren("BeforeButton")
            .SetLocalPositionY(item.category == kSleeve ? 99
                               : item.category == kMat  ? -252
                                                        : -254);
    }
    return preview;
}

void ShopPreview::SetBoard(const PreviewMasterValue& scenery, RewardCategory category, uint32_t id) {
    static constexpr std::array kClassButtons{"Sev", "Rud", "LumePlayer", "Gesh", "Brum"};
    if (const int number = static_cast<int>(scenery._classId); number >= 1 && number <= std::ssize(kClassButtons)) {
        ReplaceSprite("Background",
                      GameUtils::LoadAtlas(fmt::format("Image/Background/Battle/{0}01/{0}01", number + 1)),
                      "Background");
        ReplaceTexture("Class/Icon", fmt::format("Sprite/ClassButton/{}02", kClassButtons[number - 1]));
    }
    ReplaceTexture("Mat", CosmeticTexture(kMat, category == kMat ? id : scenery._matId));
    ReplaceTexture("Class/Frame/Symbol",
                   fmt::format("Image/Skin/{}/IngameIcon1", category == kSkin ? id : scenery._skinId));
    if (category != kSleeve) return;
    for (const char* part : {"Deck", "Hands/Left", "Hands/Center", "Hands/Right"})
        ReplaceTexture(part, CosmeticTexture(kSleeve, id));
}

void ShopPreview::SetItemPreview(const std::string& cardIdStr, const std::string& sleeveIdStr) {
    std::vector<std::pair<RewardCategory, uint32_t>> gifts;
    for (const auto& [id, count] : ParseCardCounts(cardIdStr)) gifts.emplace_back(kCard, id);
    for (const uint32_t id : ParseIds(sleeveIdStr)) gifts.emplace_back(kSleeve, id);
    if (gifts.empty()) return;
    const GiftLayout& layout = kGiftLayouts[std::min(gifts.size(), std::size(kGiftLayouts)) - 1];
    const CardMaster& cards = CardMaster::Instance();
    for (size_t i = 0; i < layout.places.size(); ++i) {
        const auto [category, id] = gifts[i];
        const bool isCard = category == kCard;
        const auto gift = FieldCardController::CreateForUI(
            PlayerCamp::kMy, isCard ? cards.GetValueFromPrimaryKey(id) : cards.GetValue().begin()->second,
            isCard ? SettingDefault::kDeckSleeve : id);
        if (!isCard) gift->HideDetail();
        gift->SetParent(GetChildren("SetItemPreview"));
        gift->SetRotate(layout.places[i].rotation + Vec3(0, 0, isCard ? 0 : 180));
        gift->SetLocalPosition(layout.places[i].position);
        gift->SetLocalScale(layout.scale);
        gift->SetLayerAllChildren(LayerKind::kUI);
        gift->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        SetItemAnimation(gift->GetSceneObject());
        MakeCardTouchable(*gift, static_cast<int>(i) + 1)->SetOnClickEvent(ItemViewAction(category, id));
    }
}

VELTRUNE_COMPONENT(ShopPreview);

}  // namespace veltrune
