#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserMatValue;
struct UserSleeveValue;

/// The player's sleeves or mats, a page at a time, under a large picture of the chosen one; the deck gets it on
/// consent. The body is shared: each kind's view keeps its own list of rows, its selection and its pictures, and names
/// its own steps, and a table says which children and steps belong to which kind.
class CosmeticSelectView : public SceneMainUIBase {
public:
    using Step = void (CosmeticSelectView::*)();

    void SetDeckUid(uint32_t deckUid) { _deckUid = deckUid; }
    /// Moves the selection frame, when it is on the page.
    void SetSelectFramePos(const Vec3& position);

protected:
    /// The selection and its two pictures, as a kind's view keeps them.
    struct SelectionState {
        uint32_t& selectId;
        /// The previous selection, shown while it slides out.
        uint32_t& beforeSelectId;
        /// The picture of the selection, and the one that slides out.
        SceneObject& nowView;
        SceneObject& nextView;
    };

    explicit CosmeticSelectView(RewardCategory category) : _category(category) {}
    bool Init() override;
    virtual SelectionState State() = 0;

    /// Lays out the shown page of the owned ids, `perPage` to a page.
    void CreateList(const std::vector<uint32_t>& ownedIds, int perPage);
    /// Whether the large picture has been shown yet.
    bool HasPreview();
    /// Shows `id` as the selection, in place, without a slide.
    void ShowPreview(uint32_t id);
    /// The picture of the previous selection slides out while that of the selection slides in.
    void ChangePreview();
    void ReplaceName(const std::string& name);

    uint32_t _deckUid = 0;
    int _nowPage = 0;
    int _pageMax = 0;

private:
    void Run(Step step) { (this->*step)(); }
    void TurnPage(int step);
    void Select(uint32_t id, const SceneObject& icon);
    void DestroyMoveCard();
    void CreateSelectFrame();

    RewardCategory _category;
    SceneObject _selectFrame;
    bool _moveFlg = false;
};

class SleeveSelectSceneMainUIManager : public CosmeticSelectView {
public:
    static constexpr int kSleeveListMax = 4;

    SleeveSelectSceneMainUIManager() : CosmeticSelectView(RewardCategory::kSleeve) {}

    // The steps of this kind, run by the shared body
    void SetSleeveList();
    void CreateSleeveList();
    /// The deck's sleeve at first, then every new selection.
    void CreateSelectSleeveCard();
    void ReplaceSleeveName();

protected:
    SelectionState State() override { return {_sleeveId, _beforeSleeveId, _sleeve, _moveSleeve}; }

private:
    /// The sleeve on show, the deck's at first.
    uint32_t _sleeveId = 0;
    uint32_t _beforeSleeveId = 0;
    SceneObject _sleeve;
    SceneObject _moveSleeve;
    /// In the order of the master table.
    std::vector<std::shared_ptr<UserSleeveValue>> _mySleeveList;
};

class MatSelectSceneMainUIManager : public CosmeticSelectView {
public:
    static constexpr int kListMax = 4;

    MatSelectSceneMainUIManager() : CosmeticSelectView(RewardCategory::kMat) {}

    // The steps of this kind, run by the shared body
    void SetMatList();
    void CreateMatList();
    /// The deck's mat at first, or the default one for a deck without, then every new selection.
    void CreateSelectMat();
    void ReplaceMatName();

protected:
    SelectionState State() override { return {_selectId, _beforeSelectId, _nowView, _nextView}; }

private:
    /// The mat on show, the deck's or the default one at first.
    uint32_t _selectId = 0;
    uint32_t _beforeSelectId = 0;
    SceneObject _nowView;
    SceneObject _nextView;
    /// In the order of their ids.
    std::vector<std::shared_ptr<UserMatValue>> _matList;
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
