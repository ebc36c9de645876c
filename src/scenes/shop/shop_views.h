#pragma once

#include "framework/widget/widget_base.h"
#include "framework/widget/widget_utils.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

inline constexpr char kShopTemplates[] = "UI/Scenes/HomeScene/Shop/";
/// How far to the side a part of a shop page waits while it is off the screen.
inline constexpr float kOffScreenX = 1500;

template <class View, class... Parent>
Ref<View> CreateShopView(const std::string& name, Parent&&... parent) {
    return WidgetManager::CreateTemplate<View>(kShopTemplates + name, parent...);
}

/// Hides them at once, as they last until the end of the frame.
void DestroyChildren(const SceneObject& parent);
void SlideToX(const SceneObject& part, float from, float to, float duration, float delay, Action onEnd = nullptr);
/// Fades a part in or out, optionally sliding it in from, or out to, the right of `restingX`.
void CrossFade(const SceneObject& part, bool appears, std::optional<float> restingX = std::nullopt,
               float duration = 0.15f);
/// Shows a cut-out of a skin's or mat's own atlas.
void ShowCutOut(const WidgetBase& view, ViewPart part, RewardCategory category, uint32_t id, const std::string& cutOut);
/// "CV：" and the name of the skin's voice.
std::string ActorText(uint32_t skinId);
void SetVoiceButton(const WidgetBase& view, ViewPart button, uint32_t skinId);
/// The back key rests while a purchase is on its way.
void PostPurchase(const std::string& path, Json param, std::function<void(const Json&)> onReply);

/// One item on the strip of a cosmetic shop, a set or a single item.
class CosmeticCell : public WidgetBase {
public:
    void SetCellCallback(Action callback) { SetButtonMotionAndCallback(GetObject(), std::move(callback)); }
};

class SleeveCell : public CosmeticCell {
public:
    static Ref<SleeveCell> Create(uint32_t itemID, Ref<Object> parent);
};

class MatCell : public CosmeticCell {
public:
    static Ref<MatCell> Create(uint32_t itemId, Ref<Object> parent);
};

/// A leader on a strip of choices, by a leader-skin shop item's id or, when no item has that id, by a skin's.
class LeaderSkinCell : public CosmeticCell {
public:
    static Ref<LeaderSkinCell> Create(uint32_t itemID, Ref<Object> parent);
};

/// A line of the description of a sleeve or, on the leader-skin page, of a skin.
class SleeveDetailLabelCell : public WidgetBase {
public:
    static Ref<SleeveDetailLabelCell> Create(const std::string& label, Ref<Object> parent);
};

/// A line of the description of a mat.
class MatDetailLabelCell : public WidgetBase {
public:
    static Ref<MatDetailLabelCell> Create(const std::string& label, Ref<Object> parent);
};

/// A line about a leader-skin set, on a label of its own.
class LeaderSkinSetItemDetailLabel : public WidgetBase {
public:
    static Ref<LeaderSkinSetItemDetailLabel> Create(const std::string& text, Ref<Object> parent);
    void SetLocalPositionY(float posY) const { GetSceneObject().SetLocalPositionY(posY); }
};

}  // namespace veltrune
