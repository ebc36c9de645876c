#pragma once

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

class WidgetTouch;

/// Chooses the sleeve of one deck.
class SleeveSelectSceneManager : public PagedScene<SleeveSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "SleeveSelectScene";
    static void ReplaceScene(uint32_t deckUid);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;

private:
    static inline uint32_t _deckUid = 0;
};

/// Chooses the play mat of one deck.
class MatSelectSceneManager : public PagedScene<MatSelectSceneManager> {
public:
    static constexpr char kSceneName[] = "MatSelectScene";
    static void ReplaceScene(uint32_t deckUid);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;

private:
    static inline uint32_t _deckUid = 0;
};

/// Where a selection scene keeps its parts.
struct CosmeticSelectParts {
    const char* nowView;
    const char* nextView;
    const char* iconRow;
    const char* nameLabel;
    /// How far the outgoing picture slides away.
    float slide;
};

/// The player's sleeves or mats, a page at a time, under a large picture of the selected one. The sleeve and mat
/// scenes differ only in their parts and pictures; the steps are named after the sleeve scene.
class CosmeticSelectSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr int kListMax = 4;

    void SetDeckUid(uint32_t deckUid) { _deckUid = deckUid; }

protected:
    CosmeticSelectSceneMainUIManager(RewardCategory category, const CosmeticSelectParts& parts)
        : _category(category), _parts(parts) {}
    bool Init() override;

private:
    void SetSleeveList();
    void CreateSleeveList();
    void TurnPage(int step);
    void Select(uint32_t id, const SceneObject& icon);
    void CreateSelectSleeveCard();
    void DestroyMoveCard();
    void CreateSelectFrame(const SceneObject& icon);
    void ReplaceSleeveName();
    void Agree();
    void AddPaging(WidgetTouch& touch);

    RewardCategory _category;
    CosmeticSelectParts _parts;
    uint32_t _deckUid = 0;
    int _nowPage = 0;
    int _pageMax = 0;
    uint32_t _selectId = 0;
    uint32_t _beforeSelectId = 0;
    SceneObject _selectFrame;
    SceneObject _nowView;
    SceneObject _nextView;
    bool _moveFlg = false;
    /// The owned ones, in the order of the master table.
    std::vector<uint32_t> _ownedIds;
};

class SleeveSelectSceneMainUIManager : public CosmeticSelectSceneMainUIManager {
public:
    SleeveSelectSceneMainUIManager()
        : CosmeticSelectSceneMainUIManager(RewardCategory::kSleeve, {"BG2/SleeveBase/Sleeve1", "BG2/SleeveBase/Sleeve2",
                                                                     "SleeveBase", "SleeveNameBase/Label", 1100}) {}
};

class MatSelectSceneMainUIManager : public CosmeticSelectSceneMainUIManager {
public:
    MatSelectSceneMainUIManager()
        : CosmeticSelectSceneMainUIManager(
              RewardCategory::kMat, {"BG2/MatBase/Mat1", "BG2/MatBase/Mat2", "MatBase", "MatNameBase/Label", 1650}) {}
    static std::string GetTemplateName() { return "UI/Scenes/MatSelectScene/MatSelectScene"; }
};

}  // namespace veltrune
