#pragma once

#include "scenes/home/home_scene_movement_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

class ScrollView;
class ShopPreview;

/// A shop page for one kind of cosmetic: a strip of items, and the chosen one's details or previews.
///
/// The details exist twice, with the suffixes 1 and 2, so that a change of item can cross-fade.
class CosmeticShopUI : public HomeSceneMovementBase {
public:
    enum class Mode { kDetail, kPreview };

    void Setup();
    /// Before a direct jump to the page.
    void ViewInit() { Reload(); }
    void SetBackButtonCallback(Action callback);
    void OnUpdate() override;

protected:
    explicit CosmeticShopUI(RewardCategory category) : _category(category) {}

private:
    SceneObject Part(const std::string& path) const { return _root.GetChildren(path); }
    SceneObject SlotPart(const char* path, int slot) const;
    void Reload();
    void SetItemView(const CosmeticItem& item);
    void SetPicture(const CosmeticItem& item);
    void SetDetailScrollView(const CosmeticItem& item);
    void SetBuyButtons(const CosmeticItem& item);
    void Buy(const CosmeticItem& item, BuyKind kind);
    void DetailAnimation(int slot, bool isSet, bool appears);

    void SetPreview(const CosmeticItem& item);
    void SetPreviewButtonCallback(Action callback);
    void SetBeforePreview(Action callback);
    void SetNextPreview(Action callback);
    /// `direction` is 1 when `next` comes from the right. The back key rests meanwhile.
    void Exchange(SceneObject shown, SceneObject next, float direction, Action callback);
    void LeavePreviewMode();

    RewardCategory _category;
    SceneObject _root;
    Ref<ScrollView> _selectView;
    int _listMax = 0;
    std::vector<SceneObject> _preview;
    Mode _mode = Mode::kDetail;
    int _index = 0;
    int _detailViewIndex = 1;
    bool _nowSetFlg = false;
    Action _backCallback;
    SceneObject _selectedFrame;
};

class SleeveShopUI : public CosmeticShopUI {
public:
    SleeveShopUI() : CosmeticShopUI(RewardCategory::kSleeve) {}
};

class MatShopUI : public CosmeticShopUI {
public:
    MatShopUI() : CosmeticShopUI(RewardCategory::kMat) {}
};

class LeaderSkinShopUI : public CosmeticShopUI {
public:
    LeaderSkinShopUI() : CosmeticShopUI(RewardCategory::kSkin) {}
};

}  // namespace veltrune
