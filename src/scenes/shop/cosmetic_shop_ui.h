#pragma once

#include "scenes/home/home_scene_movement_base.h"
#include "scenes/shop/shop_item.h"

namespace veltrune {

class ScrollBar;
class ScrollView;

/// Where a cosmetic page keeps what differs from page to page. Empty for a part that the page lacks.
struct CosmeticPageParts {
    const char* root;
    /// With the slot number, 1 or 2, appended.
    const char* nameLabel;
    const char* setPicture;
    const char* singlePicture;
    /// Shown for a set or a single item.
    const char* setForm = "";
    const char* singleForm = "";
    /// What a tap on opens the set's or the item's view; empty: the picture itself.
    const char* pictureButton = "";
    std::vector<const char*> previewButtons;
    const char* actorLabel = "";
    const char* voiceButton = "";
};

/// A shop page for one kind of cosmetic: a strip of items, and the chosen one's details or previews. The sleeve, mat
/// and leader-skin pages differ only in the parts that show the item.
///
/// The details exist twice, in slots 1 and 2, so that a change of item can cross-fade.
class CosmeticShopUI : public HomeSceneMovementBase {
public:
    enum class Mode { kDetail, kPreview };

    static constexpr float kCellWidth = 216;
    /// The pitch of the description's lines.
    static constexpr float kCellHeight = 36;
    static constexpr int kViewCell = 5;
    static constexpr float kFirstViewPosX = 1500;
    static constexpr float kSlidePeriod = 0.15f;
    static constexpr float kSlideDelay = 0.03f;
    static constexpr float kSlidePosX = -1500;
    static constexpr float kFadeDuration = 0.15f;

    void Setup();
    /// Before a direct jump to the page.
    void ViewInit();
    void SetBackButtonCallback(Action callback);
    void OnUpdate() override;

protected:
    /// `kSingle` and `kSet` lines of a description fit without scrolling.
    CosmeticShopUI(RewardCategory category, CosmeticPageParts parts, int kSingle, int kSet)
        : _category(category), _parts(std::move(parts)), _singleLines(kSingle), _setLines(kSet) {}

private:
    SceneObject Part(const std::string& path) const { return _root.GetChildren(path); }
    SceneObject SlotPart(std::string_view path, int slot) const;
    /// The picture of a set or of a single item in a detail slot.
    SceneObject Picture(int slot, bool isSet) const;
    float PictureX(bool isSet) const;
    std::vector<SceneObject> PreviewButtons() const;
    void SetPageHooks();

    void Reload();
    /// Lets go of the page's pictures while it is out of sight: every item's, some of them large.
    void Release();
    void SetItemView(const CosmeticItem& item);
    void SetPicture(const CosmeticItem& item);
    void SetDetailScrollView(const std::string& detail, bool setFlg, int index);
    void SetBuyButton(const CosmeticItem& item);
    void BuyGameMoney(const CosmeticItem& item);
    void BuyRealMoney(const CosmeticItem& item);
    /// Opens the purchase, or says that the money is short.
    void BuyIfAffordable(const CosmeticItem& item, BuyKind kind);
    void GetFree(const CosmeticItem& item);
    bool IsStillOnSale(const CosmeticItem& item);
    void OpenBuyPopup(const CosmeticItem& item, BuyKind kind);
    void DetailAnimation(int beforeIndex, int nextIndex, bool beforeSetFlg, bool nextSetFlg);

    void SetPreview(const CosmeticItem& item, int index);
    void SetPreviewButtonCallback(Action callback);
    void SetBeforePreview(Action callback);
    void SetNextPreview(Action callback);
    void PreviewAnimation(int beforeIndex, int nextIndex);
    /// `direction` is 1 when `next` comes from the right. The back key rests meanwhile.
    void Exchange(SceneObject shown, SceneObject next, float direction, Action callback);
    void LeavePreviewMode();

    RewardCategory _category;
    CosmeticPageParts _parts;
    int _singleLines;
    int _setLines;
    SceneObject _root;
    Ref<ScrollView> _selectView;
    Ref<ScrollView> _detailView;
    Ref<ScrollBar> _scrollBar;
    int _listMax = 0;
    std::vector<SceneObject> _preview;
    Mode _mode = Mode::kDetail;
    int _index = 0;
    int _detailViewIndex = 1;
    bool _nowSetFlg = false;
    Action _backCallback;
    SceneObject _selectedFrame;
    bool _isReleased = false;
};

class SleeveShopUI : public CosmeticShopUI {
public:
    SleeveShopUI()
        : CosmeticShopUI(RewardCategory::kSleeve,
                         {.root = "SleeveUI",
                          .nameLabel = "SleeveUI/DetailUI/DetailFrame/SleeveName",
                          .setPicture = "SleeveUI/DetailUI/Sleeve",
                          .singlePicture = "SleeveUI/DetailUI/Sleeve",
                          .previewButtons = {"SleeveUI/DetailUI/DetailFrame/PreviewButton"}},
                         8, 6) {}
};

class MatShopUI : public CosmeticShopUI {
public:
    MatShopUI()
        : CosmeticShopUI(RewardCategory::kMat,
                         {.root = "MatUI",
                          .nameLabel = "MatUI/DetailUI/DetailFrame/MatName",
                          .setPicture = "MatUI/DetailUI/DetailMat/Set/Mat",
                          .singlePicture = "MatUI/DetailUI/DetailMat/Single/Mat",
                          .setForm = "MatUI/DetailUI/DetailMat/Set",
                          .singleForm = "MatUI/DetailUI/DetailMat/Single",
                          .pictureButton = "MatUI/DetailUI/DetailMat",
                          .previewButtons = {"MatUI/DetailUI/DetailMat/Single/PreviewButton",
                                             "MatUI/DetailUI/DetailMat/Set/PreviewButton"}},
                         4, 3) {}
};

class LeaderSkinShopUI : public CosmeticShopUI {
public:
    LeaderSkinShopUI()
        : CosmeticShopUI(RewardCategory::kSkin,
                         {.root = "LeaderSkinUI",
                          .nameLabel = "LeaderSkinUI/DetailUI/DetailFrame/LeaderSkinName",
                          .setPicture = "LeaderSkinUI/DetailUI/DetailLeaderSkin/Set",
                          .singlePicture = "LeaderSkinUI/DetailUI/DetailLeaderSkin/LeaderSkin",
                          .singleForm = "LeaderSkinUI/DetailUI/DetailLeaderSkin/Single",
                          .previewButtons = {"LeaderSkinUI/DetailUI/DetailFrame/PreviewButton"},
                          .actorLabel = "LeaderSkinUI/DetailUI/DetailLeaderSkin/Single/ActorName/Label",
                          .voiceButton = "LeaderSkinUI/DetailUI/DetailLeaderSkin/Single/PlayVoiceButton"},
                         8, 6) {}
};

}  // namespace veltrune
