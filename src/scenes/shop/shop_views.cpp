#include "scenes/shop/shop_views.h"

#include "data/master/cosmetic_masters.h"
#include "data/master/shop_masters.h"
#include "framework/framework.h"
#include "net/http_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {

void DestroyChildren(const SceneObject& parent) {
    for (const SceneObject child : parent->Children()) {
        child.SetActive(false);
        child.DestroySceneObject();
    }
}

void SlideToX(const SceneObject& part, float from, float to, float duration, float delay, Action onEnd) {
    const Vec3 place = part.GetLocalPosition();
    const auto slide = TweenPosition::Begin(*part, duration, {from, place.y, place.z}, {to, place.y, place.z});
    slide->SetDelay(delay);
    if (onEnd) slide->onFinished.Set(std::move(onEnd));
}

void CrossFade(const SceneObject& part, bool appears, std::optional<float> restingX) {
    constexpr float kFadeDuration = 0.15f;
    constexpr float kDrift = 150;
    TweenAlpha::Begin(*part, kFadeDuration, appears ? 1.f : 0.f);
    if (restingX)
        SlideToX(part, *restingX + (appears ? kDrift : 0), *restingX + (appears ? 0 : kDrift), kFadeDuration, 0);
}

void ShowCutOut(const WidgetBase& view, ViewPart part, RewardCategory category, uint32_t id,
                const std::string& cutOut) {
    const char* folder = category == RewardCategory::kMat ? "Mat" : "Skin";
    view.ReplaceSprite(part, GameUtils::LoadAtlas(fmt::format("Image/{0}/{1}/{1}", folder, id)), cutOut);
}

std::string ActorText(uint32_t skinId) {
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    return "CV：" + (skin->_cv.empty() ? "なし" : skin->_cv);
}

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
        if (!scene) return true;
        onReply(reply);
        scene->SetIsTouchActive(true);
        return true;
    });
}

Ref<CosmeticCell> CosmeticCell::Create(const CosmeticItem& item, Ref<Object> parent) {
    const auto cell = CreateShopView<CosmeticCell>(CosmeticWord(item.category) + "Cell", parent);
    const uint32_t id = item.ids.front();
    cell->GetChildren("Set").SetActive(item.isSet);
    cell->GetChildren("Single").SetActive(!item.isSet);
    if (item.isSet) {
        cell->ReplaceTexture("Set", item.SetTexture("Button"));
    } else if (item.category == RewardCategory::kSleeve) {
        cell->ReplaceTexture("Single", item.LargeTexture());
    } else {
        ShowCutOut(*cell, "Single", item.category, id, "SelectButton");
    }
    return cell;
}

Ref<CosmeticCell> LeaderSkinCell::Create(uint32_t id, Ref<Object> parent) {
    using enum RewardCategory;
    CosmeticItem item{.category = kSkin, .ids = {id}};
    if (LeaderSkinShopMaster::Instance().TryGetValue(id)) item = CosmeticItem::Find(kSkin, id);
    // An item that names no skin shows the skin of its own id.
    if (item.ids.front() == 0) item.ids.front() = id;
    return CosmeticCell::Create(item, parent);
}

VELTRUNE_COMPONENT(CosmeticCell);

}  // namespace veltrune
