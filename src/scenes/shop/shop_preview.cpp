/*
 * Builds the mock-up battle boards on which the shop shows a sleeve, a play mat or a leader skin.
 * Each `Create` makes the view and runs its `Init`, which calls the shared four-argument `Init` to
 * find the shop row, the cosmetic's row and the preview row, and then to dress the board through
 * virtual steps. The shared part hands the first two rows back, so that the caller can work out
 * whether `index` is the last item and, for a skin, which gifts to float beside the board. The
 * cosmetic on sale comes from its own row, while the rest of the board comes from the preview row.
 */
#include "scenes/shop/shop_preview.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

// One gift's pose, local to the "SetItemPreview" part. The rotation is the one for a card that
// shows its face; a sleeve gets another 180 around z on top.
struct GiftPlace {
    Vec3 position;
    Vec3 rotation;
};

// The places are filled in the order of the gifts, so cards take the first ones and sleeves
// follow. Entry n - 1 of the table must hold exactly n places, because `SetItemPreview` loops over
// the places and indexes the gifts with the same number.
struct GiftLayout {
    float scale;
    std::vector<GiftPlace> places;
};

const Vec3 kUpright{-90, 0, 0};
// The leaning pair is for gifts in the left and right columns, the upright pose for one that
// stands between them or alone.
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

/// Entry `index` of a ":"-separated list; 0 past its end.
uint32_t EntryOf(const std::string& list, int index) {
    const std::vector<uint32_t> ids = ParseIds(list);
    // For "11:12:13", index 1 gives 12 and index 3 gives 0. `std::ssize` is signed, which keeps
    // the comparison with an `int` index free of unsigned conversion.
    return index >= 0 && index < std::ssize(ids) ? ids[index] : 0;
}

// The target is taken from where the item stands now, so its position must be set before this
// call. Otherwise the item would bob around its old place.
void SetItemAnimation(const SceneObject& item) {
    TweenPosition::Begin(*item, 1.5f, item.GetLocalPosition() + Vec3(0, 10, 0))->SetStyle(UiTween::Style::kPingPong);
}

// `Init` runs only once the view exists as its full type, so the virtual steps reach the overrides
// of `Preview`.
template <class Preview>
Ref<Preview> CreatePreview(const char* name, uint32_t itemId, int index, Ref<Object> parent) {
    const auto preview = CreateShopView<Preview>(name, parent);
    preview->Init(itemId, index);
    return preview;
}

std::string SymbolTexture(uint32_t skinId) { return fmt::format("Image/Skin/{}/IngameIcon1", skinId); }

void ShowMatCutOut(const WidgetBase& view, uint32_t matId) { ShowCutOut(view, "Mat", kMat, matId, "All"); }

}  // namespace

// The lambda holds a pointer to the member, not the handler's present value. `Create` has already
// run this by the time the page can set its handlers, so each tap has to look up the current one.
void ShopPreview::BindButtons(int index) {
    const auto bind = [this](const char* button, Handler ShopPreview::* handler) {
        SetButtonMotionAndCallback(button, MyClickProcess::Callback([this, handler](Action processEnd) {
                                       if (this->*handler) return (this->*handler)(std::move(processEnd));
                                       // With no handler nobody else would call `processEnd`, and
                                       // the click lock would stay taken.
                                       DelayMethod([processEnd] { Call(processEnd); }, MyClickProcess::kProcessWait);
                                   }));
    };
    bind("BeforeButton", &ShopPreview::_beforeCallback);
    bind("NextButton", &ShopPreview::_nextCallback);
    // Nothing comes before the first item, so there the button reads "back" instead.
    if (index == 0) ReplaceTextString("BeforeButton/Label", "戻る");
}

// A class outside 1 to 5 leaves the template's own background in place. Class 3, for example,
// gives (3 + 1) * 100 + 1 = 401 and loads "Image/Background/Battle/401/401".
void ShopPreview::SetBackground(const PreviewMasterValue& previewMaster) {
    const int leaderClass = static_cast<int>(previewMaster._classId);
    // Classes 1 to 5 have the backgrounds 201 to 601.
    if (leaderClass < 1 || leaderClass > 5) return;
    const int number = (leaderClass + 1) * 100 + 1;
    ReplaceSprite("Background", GameUtils::LoadAtlas(fmt::format("Image/Background/Battle/{0}/{0}", number)),
                  "Background");
}

// Classes count from 1 and the array from 0, so class 1 takes "Sev02" and class 5 "Brum02". Any
// other number keeps the template's icon. Class 5 alone has an extra part beneath the icon to
// switch on.
void ShopPreview::SetClassButton(int leaderClass) {
    static constexpr std::array kClassButtons{"Sev02", "Rud02", "LumePlayer02", "Gesh02", "Brum02"};
    if (leaderClass < 1 || leaderClass > std::ssize(kClassButtons)) return;
    ReplaceTexture("Class/Icon", fmt::format("Sprite/ClassButton/{}", kClassButtons[leaderClass - 1]));
    if (leaderClass == 5) GetChildren("Class/Icon/BrumUnder").SetActive(true);
}

void ShopPreview::EndAt(bool isLast, float beforeY) {
    GetChildren("NextButton").SetActive(!isLast);
    if (isLast) GetChildren("BeforeButton").SetLocalPositionY(beforeY);
}

// The order matters: the shop row yields the ids by which the other two rows are found, and all
// three are needed before the board is dressed. The rows are used without a null check, so
// `shopItemID` and `index` must lead to existing entries. The results go into the caller's
// pointers because the derived `Init` still needs them afterwards.
template <class ShopValue_T, class DataValue_T>
void ShopPreviewBase<ShopValue_T, DataValue_T>::Init(uint32_t shopItemID, int index,
                                                     std::shared_ptr<const ShopValue_T>& shopMaster,
                                                     std::shared_ptr<const DataValue_T>& dataMaster) {
    shopMaster = GetShopMaster(shopItemID, index);
    dataMaster = GetDataMaster(GetDataID(*shopMaster, index));
    const auto previewMaster = PreviewMaster::Instance().GetValueFromPrimaryKey(GetPreviewID(*shopMaster, index));
    SetBackground(*dataMaster, *previewMaster);
    SetMat(*dataMaster, *previewMaster);
    SetSleeve(*dataMaster, *previewMaster);
    SetSkin(*dataMaster, *previewMaster);
    SetClassButton(*dataMaster, *previewMaster);
    BindButtons(index);
}

template <class ShopValue_T, class DataValue_T>
void ShopPreviewBase<ShopValue_T, DataValue_T>::SetClassButton(const DataValue_T& /*dataMaster*/,
                                                               const PreviewMasterValue& previewMaster) {
    // The qualified name is needed, since the two-argument overload in this class hides the one
    // that takes a number.
    ShopPreview::SetClassButton(static_cast<int>(previewMaster._classId));
}

// Sleeves

Ref<SleevePreview> SleevePreview::Create(uint32_t itemId, int index, Ref<Object> parent) {
    return CreatePreview<SleevePreview>("SleevePreview", itemId, index, parent);
}

void SleevePreview::Init(uint32_t shopItemID, int index) {
    std::shared_ptr<const SleeveShopMasterValue> shop;
    std::shared_ptr<const SleeveMasterValue> sleeve;
    // The base is named explicitly because this class's own `Init` hides the four-argument
    // overload.
    ShopPreviewBase::Init(shopItemID, index, shop, sleeve);
    const int count = static_cast<int>(shop->GetSleeveIds().size());
    // With three sleeves, index 1 gives 2 >= 3 and keeps the next button, while index 2 gives 3 >=
    // 3 and ends the list.
    EndAt(count <= 1 || index + 1 >= count, 99);
}

// `_previewId` runs parallel to `_sleeveIds`: the same index must pick a sleeve and the board it
// is shown on.
uint32_t SleevePreview::GetPreviewID(const SleeveShopMasterValue& shopMaster, int index) const {
    return EntryOf(shopMaster._previewId, index);
}

uint32_t SleevePreview::GetDataID(const SleeveShopMasterValue& shopMaster, int index) const {
    return EntryOf(shopMaster._sleeveIds, index);
}

// One row lists all sleeves of the item, so the index plays no part here; it is applied to the
// lists inside the row.
std::shared_ptr<const SleeveShopMasterValue> SleevePreview::GetShopMaster(uint32_t shopItemID, int /*index*/) const {
    return SleeveShopMaster::Instance().GetValueFromPrimaryKey(shopItemID);
}

std::shared_ptr<const SleeveMasterValue> SleevePreview::GetDataMaster(uint32_t dataID) const {
    return SleeveMaster::Instance().GetValueFromPrimaryKey(dataID);
}

void SleevePreview::SetMat(const SleeveMasterValue& /*dataMaster*/, const PreviewMasterValue& previewMaster) {
    ReplaceTexture("Mat", MatMaster::GetBattleTexturePath(previewMaster._matId));
}

// The same sleeve goes on the deck and on the three cards in hand, which are the parts of this
// board that show card backs.
void SleevePreview::SetSleeve(const SleeveMasterValue& dataMaster, const PreviewMasterValue& /*previewMaster*/) {
    for (const char* part : {"Deck", "Hands/Left", "Hands/Center", "Hands/Right"})
        ReplaceTexture(part, SleeveMaster::GetUITextureName(dataMaster._sleeveId));
}

void SleevePreview::SetSkin(const SleeveMasterValue& /*dataMaster*/, const PreviewMasterValue& previewMaster) {
    ReplaceTexture("Class/Frame/Symbol", SymbolTexture(previewMaster._skinId));
}

// Play mats

Ref<MatPreview> MatPreview::Create(uint32_t itemId, int index, Ref<Object> parent) {
    return CreatePreview<MatPreview>("MatPreview", itemId, index, parent);
}

void MatPreview::Init(uint32_t shopItemID, int index) {
    std::shared_ptr<const MatShopMasterValue> shop;
    std::shared_ptr<const MatMasterValue> mat;
    ShopPreviewBase::Init(shopItemID, index, shop, mat);
    const int count = static_cast<int>(shop->GetMatIds().size());
    EndAt(count <= 1 || index + 1 >= count, -252);
}

// As with sleeves, the preview list and `_matIds` are read with the same index and must stay in
// step.
uint32_t MatPreview::GetPreviewID(const MatShopMasterValue& shopMaster, int index) const {
    return EntryOf(shopMaster._previewId, index);
}

uint32_t MatPreview::GetDataID(const MatShopMasterValue& shopMaster, int index) const {
    return EntryOf(shopMaster._matIds, index);
}

std::shared_ptr<const MatShopMasterValue> MatPreview::GetShopMaster(uint32_t shopItemID, int /*index*/) const {
    return MatShopMaster::Instance().GetValueFromPrimaryKey(shopItemID);
}

std::shared_ptr<const MatMasterValue> MatPreview::GetDataMaster(uint32_t dataID) const {
    return MatMaster::Instance().GetValueFromPrimaryKey(dataID);
}

// The mat on sale replaces the board's surface, so the preview row's own mat is not used here.
void MatPreview::SetMat(const MatMasterValue& dataMaster, const PreviewMasterValue& /*previewMaster*/) {
    ShowMatCutOut(*this, dataMaster._matId);
}

void MatPreview::SetSkin(const MatMasterValue& /*dataMaster*/, const PreviewMasterValue& previewMaster) {
    ReplaceTexture("Class/Frame/Symbol", SymbolTexture(previewMaster._skinId));
}

// Leader skins

Ref<LeaderSkinPreview> LeaderSkinPreview::Create(uint32_t itemId, int index, Ref<Object> parent) {
    return CreatePreview<LeaderSkinPreview>("LeaderSkinPreview", itemId, index, parent);
}

// For a set two shop rows are in play: `shown` is the member at `index`, `item` the set itself.
// With `_setItemIds` "5:6" and index 1, `shown` is row 6. For a single skin both are the same row,
// and its gifts must not be added twice.
void LeaderSkinPreview::Init(uint32_t shopItemID, int index) {
    std::shared_ptr<const LeaderSkinShopMasterValue> shown;
    std::shared_ptr<const LeaderSkinMasterValue> skin;
    ShopPreviewBase::Init(shopItemID, index, shown, skin);
    const auto item = LeaderSkinShopMaster::Instance().GetValueFromPrimaryKey(shopItemID);
    std::string cardIds = shown->_cardIds;
    std::string sleeveIds = shown->_sleeveIds;
    if (item->IsSetItem()) {
        // The set's own gifts come after those of its member.
        if (!item->_cardIds.empty()) cardIds = cardIds.empty() ? item->_cardIds : cardIds + "," + item->_cardIds;
        // Cards are joined by "," and sleeves by ":", as their two parsers expect. The checks for
        // empty text avoid a stray separator at either end.
        if (!item->_sleeveIds.empty())
            sleeveIds = sleeveIds.empty() ? item->_sleeveIds : sleeveIds + ":" + item->_sleeveIds;
        const int count = static_cast<int>(ParseIds(item->_setItemIds).size());
        EndAt(count <= 1 || index + 1 >= count, -254);
    } else {
        // A single skin has no neighbours, so the next button always goes.
        EndAt(true, -254);
    }
    ReplaceTextString("ActorName/Label", ActorText(skin->_skinId));
    SetVoiceButton(*this, "PlayVoiceButton", skin->_skinId);
    SetItemPreview(cardIds, sleeveIds);
}

uint32_t LeaderSkinPreview::GetPreviewID(const LeaderSkinShopMasterValue& shopMaster, int /*index*/) const {
    return shopMaster._previewId;
}

uint32_t LeaderSkinPreview::GetDataID(const LeaderSkinShopMasterValue& shopMaster, int /*index*/) const {
    return shopMaster._skinId;
}

// A skin's row holds one skin and one preview, not lists. The index is therefore resolved here, by
// going from the set's row to that of its member, and the two id getters can ignore it.
std::shared_ptr<const LeaderSkinShopMasterValue> LeaderSkinPreview::GetShopMaster(uint32_t shopItemID,
                                                                                  int index) const {
    const auto& shop = LeaderSkinShopMaster::Instance();
    const auto row = shop.GetValueFromPrimaryKey(shopItemID);
    return row->IsSetItem() ? shop.GetValueFromPrimaryKey(EntryOf(row->_setItemIds, index)) : row;
}

std::shared_ptr<const LeaderSkinMasterValue> LeaderSkinPreview::GetDataMaster(uint32_t dataID) const {
    return LeaderSkinMaster::Instance().GetValueFromPrimaryKey(dataID);
}

void LeaderSkinPreview::SetMat(const LeaderSkinMasterValue& /*dataMaster*/, const PreviewMasterValue& previewMaster) {
    ShowMatCutOut(*this, previewMaster._matId);
}

void LeaderSkinPreview::SetSkin(const LeaderSkinMasterValue& dataMaster, const PreviewMasterValue& /*previewMaster*/) {
    ReplaceTexture("Class/Frame/Symbol", SymbolTexture(dataMaster._skinId));
}

// Each card id gives one gift, whatever its count.
void LeaderSkinPreview::SetItemPreview(const std::string& cardIdStr, const std::string& sleeveIdStr) {
    std::vector<std::pair<RewardCategory, uint32_t>> gifts;
    for (const auto& [id, count] : ParseCardCounts(cardIdStr)) gifts.emplace_back(kCard, id);
    for (const uint32_t id : ParseIds(sleeveIdStr)) gifts.emplace_back(kSleeve, id);
    // Without this return, the subtraction below would wrap around for zero gifts and index far
    // outside the table.
    if (gifts.empty()) return;
    // Beyond the largest layout, the gifts that do not fit stay out.
    const GiftLayout& layout = kGiftLayouts[std::min(gifts.size(), std::size(kGiftLayouts)) - 1];
    const CardMaster& cards = CardMaster::Instance();
    // Seven gifts use the fifth layout, min(7, 5) - 1 = 4, and its five places show the first five
    // gifts.
    for (size_t i = 0; i < layout.places.size(); ++i) {
        const auto [category, id] = gifts[i];
        const bool isCard = category == kCard;
        // A sleeve has no card of its own, so it is worn by the first card of the card master,
        // with the details and frame hidden and the back turned to the front. A real card wears
        // the default sleeve.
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
        if (!isCard) gift->GetChildren("Controller/Card/Frame").SetActive(false);
        SetItemAnimation(gift->GetSceneObject());
        // The tap uses the gift's own category and id, so a sleeve opens as itself and not as the
        // card that wears it.
        MakeCardTouchable(*gift, static_cast<int>(i) + 1)->SetOnClickEvent(ItemViewAction(category, id));
    }
}

// The templates' bodies are in this source file and not in the header. A preview for another pair
// of row types that is defined elsewhere needs its own line here to link.
template class ShopPreviewBase<SleeveShopMasterValue, SleeveMasterValue>;
template class ShopPreviewBase<MatShopMasterValue, MatMasterValue>;
template class ShopPreviewBase<LeaderSkinShopMasterValue, LeaderSkinMasterValue>;

VELTRUNE_COMPONENT(SleevePreview);
VELTRUNE_COMPONENT(MatPreview);
VELTRUNE_COMPONENT(LeaderSkinPreview);

}  // namespace veltrune
