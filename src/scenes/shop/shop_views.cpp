/*
 * Holds the pieces that the shop pages share: slides and fades, cut-out pictures, the voice
 * button, the purchase request, and the cells and text lines built from templates. Each cell's
 * `Create` instantiates its template, looks the item up, and switches between the part for a set
 * and the part for a single item. The purchase helper keeps the back key at rest from the request
 * until the reply has been handled.
 */
#include "scenes/shop/shop_views.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"
#include "net/http_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {

void DestroyChildren(const SceneObject& parent) {
    for (const SceneObject child : parent->Children()) {
        child.SetActive(false);
        child.DestroySceneObject();
    }
}

// Only x moves; y and z are read from where the part stands at the call. An empty `onEnd` leaves
// the tween's `onFinished` untouched.
void SlideToX(const SceneObject& part, float from, float to, float duration, float delay, Action onEnd) {
    const Vec3 place = part.GetLocalPosition();
    const auto slide = TweenPosition::Begin(*part, duration, {from, place.y, place.z}, {to, place.y, place.z});
    slide->SetDelay(delay);
    if (onEnd) slide->onFinished.Set(std::move(onEnd));
}

void CrossFade(const SceneObject& part, bool appears, std::optional<float> restingX, float duration) {
    constexpr float kDrift = 150;
    TweenAlpha::Begin(*part, duration, appears ? 1.f : 0.f);
    // With a `restingX` of 200, a part that appears slides from 350 to 200, and one that leaves
    // slides from 200 to 350. Without a `restingX` it only fades.
    if (restingX) SlideToX(part, *restingX + (appears ? kDrift : 0), *restingX + (appears ? 0 : kDrift), duration, 0);
}

void ShowCutOut(const WidgetBase& view, ViewPart part, RewardCategory category, uint32_t id,
                const std::string& cutOut) {
    // Every category but mats is looked up among the leader-skin atlases, so only a mat's or a
    // skin's id belongs here.
    if (category != RewardCategory::kMat)
        return view.ReplaceSprite(part, LeaderSkinSprite::LoadAtlas(id, cutOut), cutOut);
    // A mat's button has an atlas of its own, as a skin's small cut-outs do.
    AtlasPtr atlas = cutOut == "SelectButton" ? GameUtils::LoadAtlas(fmt::format("Image/Mat/{}/Small", id)) : nullptr;
    // This covers both the other cut-outs and a mat without a small atlas. For mat 7,
    // "SelectButton" tries "Image/Mat/7/Small" first and then "Image/Mat/7/7".
    if (!atlas) atlas = GameUtils::LoadAtlas(fmt::format("Image/Mat/{0}/{0}", id));
    view.ReplaceSprite(part, std::move(atlas), cutOut);
}

// A skin without a named voice reads "CV: none" instead of ending after the colon.
std::string ActorText(uint32_t skinId) {
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    return skin->_cv.empty() ? "CV：なし" : "CV：" + skin->_cv;
}

// Stopping the voice first lets a second tap restart the line instead of playing it over itself.
// The button has no touch sound, which would otherwise mix with the voice.
void SetVoiceButton(const WidgetBase& view, ViewPart button, uint32_t skinId) {
    const Action play = [skinId] {
        SoundManager::Stop(SoundKind::kVoice);
        BattleSoundManager::PlayLeaderVoice(skinId, LeaderVoiceDefine::kBattleStart, false);
    };
    view.SetButtonMotionAndCallback(button, play, SoundEffectDefine::kNone);
}

void PostPurchase(const std::string& path, Json param, std::function<void(const Json&)> onReply) {
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    scene->SetIsTouchActive(true, false);
    HttpManager::Instance().PostWithLoading(path, std::move(param), [scene, onReply](const Json& reply) {
        // The scene may be gone when the reply arrives. `onReply` is then skipped, as it would
        // work on a page that no longer exists.
        if (!scene) return true;
        onReply(reply);
        // The back key returns only after `onReply`, so the player cannot leave while the page is
        // still taking in the result.
        scene->SetIsTouchActive(true);
        return true;
    });
}

Ref<SleeveCell> SleeveCell::Create(uint32_t itemID, Ref<Object> parent) {
    const auto cell = CreateShopView<SleeveCell>("SleeveCell", parent);
    const CosmeticItem item = CosmeticItem::Find(RewardCategory::kSleeve, itemID);
    cell->GetChildren("Set").SetActive(item.isSet);
    cell->GetChildren("Single").SetActive(!item.isSet);
    if (item.isSet) {
        cell->ReplaceTexture("Set", item.SetTexture("Button"));
    } else {
        // `ids` is never empty, so `front` is valid; a single item's one sleeve is its picture.
        cell->ReplaceTexture("Single/Sleeve", SleeveMaster::GetUITextureName(item.ids.front()));
    }
    return cell;
}

Ref<MatCell> MatCell::Create(uint32_t itemId, Ref<Object> parent) {
    const auto cell = CreateShopView<MatCell>("MatCell", parent);
    const CosmeticItem item = CosmeticItem::Find(RewardCategory::kMat, itemId);
    cell->GetChildren("Set").SetActive(item.isSet);
    cell->GetChildren("Mat").SetActive(!item.isSet);
    if (item.isSet) {
        cell->ReplaceTexture("Set", item.SetTexture("Button"));
    } else {
        // "SelectButton" asks for the small atlas first, which suits a cell on the strip.
        ShowCutOut(*cell, "Mat", RewardCategory::kMat, item.ids.front(), "SelectButton");
    }
    return cell;
}

Ref<LeaderSkinCell> LeaderSkinCell::Create(uint32_t itemID, Ref<Object> parent) {
    using enum RewardCategory;
    const auto cell = CreateShopView<LeaderSkinCell>("LeaderSkinCell", parent);
    // The id may name no shop item, so the row can be null, and each later use tests it first.
    const auto row = LeaderSkinShopMaster::Instance().TryGetValue(itemID);
    const bool isSet = row && row->IsSetItem();
    cell->GetChildren("Set").SetActive(isSet);
    cell->GetChildren("LeaderSkin").SetActive(!isSet);
    // The class background belongs to a single leader; a set's button picture stands alone.
    cell->GetChildren("Background").SetActive(!isSet);
    if (isSet) {
        cell->ReplaceTexture("Set", CosmeticItem::Find(kSkin, itemID).SetTexture("Button"));
        return cell;
    }
    // An id that names no item is a skin's own.
    const uint32_t skinId = row && row->_skinId != 0 ? row->_skinId : itemID;
    ShowCutOut(*cell, "LeaderSkin", kSkin, skinId, "SelectButton");
    const CardClass leaderClass = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
    cell->ReplaceSprite("Background", ClassUtils::GetClassFileName(leaderClass));
    return cell;
}

namespace {

template <class Cell>
Ref<Cell> CreateLabelCell(const char* name, const std::string& label, Ref<Object> parent) {
    const auto cell = CreateShopView<Cell>(name, parent);
    cell->ReplaceTextString("Label", label);
    return cell;
}

}  // namespace

Ref<SleeveDetailLabelCell> SleeveDetailLabelCell::Create(const std::string& label, Ref<Object> parent) {
    return CreateLabelCell<SleeveDetailLabelCell>("SleeveDetailLabelCell", label, parent);
}

Ref<MatDetailLabelCell> MatDetailLabelCell::Create(const std::string& label, Ref<Object> parent) {
    return CreateLabelCell<MatDetailLabelCell>("MatDetailLabelCell", label, parent);
}

// The text component sits on the template's root object here, not on a child named "Label" as in
// the cells above.
Ref<LeaderSkinSetItemDetailLabel> LeaderSkinSetItemDetailLabel::Create(const std::string& text, Ref<Object> parent) {
    const auto label = CreateShopView<LeaderSkinSetItemDetailLabel>("LeaderSkinSetItemDetailLabel", parent);
    label->GetSceneObject().GetComponent<Label>()->SetText(text);
    return label;
}

VELTRUNE_COMPONENT(SleeveCell);
VELTRUNE_COMPONENT(MatCell);
VELTRUNE_COMPONENT(LeaderSkinCell);
VELTRUNE_COMPONENT(SleeveDetailLabelCell);
VELTRUNE_COMPONENT(MatDetailLabelCell);
VELTRUNE_COMPONENT(LeaderSkinSetItemDetailLabel);

}  // namespace veltrune
