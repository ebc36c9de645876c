#pragma once

#include <memory>
#include <vector>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserMatValue;
struct UserSleeveValue;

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

/// The player's sleeves, a page at a time, under a large picture of the chosen one; the deck gets it on consent.
class SleeveSelectSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr int kSleeveListMax = 4;

    void SetDeckUid(uint32_t deckUid) { _deckUid = deckUid; }
    /// Moves the selection frame, when it is on the page.
    void SetSelectFramePos(const Vec3& position);

protected:
    bool Init() override;

private:
    void SetSleeveList();
    void CreateSleeveList();
    void TurnPage(int step);
    void SelectSleeve(uint32_t sleeveId, const SceneObject& icon);
    void CreateSelectSleeveCard();
    void DestroyMoveCard();
    void CreateSelectFrame();
    void ReplaceSleeveName();

    int _nowPage = 0;
    int _pageMax = 0;
    uint32_t _deckUid = 0;
    uint32_t _sleeveId = 0;
    uint32_t _beforeSleeveId = 0;
    /// The picture of the chosen sleeve, and the one that slides out.
    SceneObject _sleeve;
    SceneObject _moveSleeve;
    /// In the order of the master table.
    std::vector<std::shared_ptr<UserSleeveValue>> _mySleeveList;
    SceneObject _selectFrame;
    bool _moveFlg = false;
};

/// The player's mats, as the sleeve scene shows sleeves.
class MatSelectSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr int kListMax = 4;

    static std::string GetTemplateName() { return "UI/Scenes/MatSelectScene/MatSelectScene"; }
    void SetDeckUid(uint32_t deckUid) { _deckUid = deckUid; }
    void SetSelectFramePos(const Vec3& position);

protected:
    bool Init() override;

private:
    void SetMatList();
    void CreateMatList();
    void TurnPage(int step);
    void SelectMat(uint32_t matId, const SceneObject& icon);
    void CreateSelectMat();
    void DestroyMoveMat();
    void CreateSelectFrame();
    void ReplaceMatName();

    uint32_t _deckUid = 0;
    int _nowPage = 0;
    int _pageMax = 0;
    uint32_t _selectId = 0;
    uint32_t _beforeSelectId = 0;
    SceneObject _selectFrame;
    SceneObject _nowView;
    SceneObject _nextView;
    bool _moveFlg = false;
    /// In the order of their ids.
    std::vector<std::shared_ptr<UserMatValue>> _matList;
};

}  // namespace veltrune
