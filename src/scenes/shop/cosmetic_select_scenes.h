#pragma once

#include <string_view>
#include <vector>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

/// The player's sleeves or mats, a page at a time, under a large picture of the chosen one; the deck gets it on
/// consent. The two kinds differ only in their rows and pictures, which the category picks.
class CosmeticSelectView : public SceneMainUIBase {
public:
    static constexpr int kListMax = 4;

    void SetDeckUid(uint32_t deckUid) { _deckUid = deckUid; }
    /// Moves the selection frame, when it is on the page.
    void SetSelectFramePos(const Vec3& position);

protected:
    explicit CosmeticSelectView(RewardCategory category) : _category(category) {}
    bool Init() override;

private:
    void SetList();
    void CreateList();
    void TurnPage(int step);
    void Select(uint32_t id, const SceneObject& icon);
    void CreatePreview();
    void DestroyLeavingPreview();
    void CreateSelectFrame();
    void ReplaceName();
    /// A child named after the kind: "SleeveBase" or "MatBase" for "{}Base".
    SceneObject Part(std::string_view pattern) const;

    RewardCategory _category;
    uint32_t _deckUid = 0;
    int _nowPage = 0;
    int _pageMax = 0;
    uint32_t _selectId = 0;
    uint32_t _beforeSelectId = 0;
    /// The picture of the chosen one, and the one that slides out.
    SceneObject _preview;
    SceneObject _leaving;
    /// The owned ids, in the order of the master table.
    std::vector<uint32_t> _ownedIds;
    SceneObject _selectFrame;
    bool _moveFlg = false;
};

class SleeveSelectSceneMainUIManager : public CosmeticSelectView {
public:
    SleeveSelectSceneMainUIManager() : CosmeticSelectView(RewardCategory::kSleeve) {}
};

class MatSelectSceneMainUIManager : public CosmeticSelectView {
public:
    MatSelectSceneMainUIManager() : CosmeticSelectView(RewardCategory::kMat) {}
};

/// Chooses the sleeve or the play mat of one deck. `Self` names its scene, its category and its view.
template <class Self>
class CosmeticSelectScene : public PagedScene<Self> {
public:
    static void ReplaceScene(uint32_t deckUid) {
        _deckUid = deckUid;
        PagedScene<Self>::Enter();
    }

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;

private:
    static inline uint32_t _deckUid = 0;
};

class SleeveSelectSceneManager : public CosmeticSelectScene<SleeveSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "SleeveSelectScene";
    static constexpr RewardCategory kCategory = RewardCategory::kSleeve;
    using View = SleeveSelectSceneMainUIManager;
};

class MatSelectSceneManager : public CosmeticSelectScene<MatSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "MatSelectScene";
    static constexpr RewardCategory kCategory = RewardCategory::kMat;
    using View = MatSelectSceneMainUIManager;
};

}  // namespace veltrune
