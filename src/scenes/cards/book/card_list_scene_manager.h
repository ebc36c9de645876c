#pragma once

#include <functional>

#include "data/master/card_master.h"
#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class ParticleBase;
class PossCardListUI;

/// What surrounds the card book's pages: the ether counter and the class selector, which slides in from the left.
class CardListSceneMainUIManager : public SceneMainUIBase {
public:
    // Moves of the selector, in world units.
    static constexpr float kBaseRightMovePosX = 0.32f;
    static constexpr float kBaseShortMovePosX = 0.04f;
    static constexpr float kButtonLeftMovePosX = 0.052f;
    static constexpr float kButtonRightMovePosX = 0.006f;
    /// The ether counts up the whole difference in a second.
    static constexpr float kPointUpTimeFactor = 1;
    static constexpr char kCampSelectButtonName[] = "BG/CampSelectBase/CampSelectButton";

    CardClass GetClass() const { return _class; }
    void SetClassSelectButtonCallback(Action callback) { _classSelectButtonCallback = std::move(callback); }
    void SetDescriptionButtonCallback(Action callback) { _descriptionButtonCallback = std::move(callback); }
    /// Asked before the selector moves: while the list is busy it stays where it is.
    std::function<bool()> IsCardListProcessing;

    void SetUserCreatePoint();
    void SetUserCreatePointGradually();
    void StopCreatePointRoutine();

protected:
    bool Init() override;

private:
    Routine UpdateCreatePointRoutine();
    void MoveClassSelectButton();
    void MoveClassSelectButtonAndBase(bool selectFlg = false);
    void MoveClassSelectBase();
    void ShowSelectorFrame(bool isShown);
    void AllMoveEnd();
    void AllClassButtonSetActive(bool flg);
    void SetActiveMask(bool flg);
    void ClassButtonCallback(CardClass cardClass);
    void SetTabTouchable(bool flg);

    CardClass _class = CardClass::kSev;
    Action _classSelectButtonCallback;
    bool _openFlg = false;
    SceneObject _cardPointFrame;
    SceneObject _cardPointLabel;
    int32_t _fromCreatePoint = 0;
    int32_t _toCreatePoint = 0;
    bool _movingFlg = false;
    Ref<ParticleBase> _particle;
    Action _descriptionButtonCallback;
    RoutineHandle _countUp;
    SceneObject _classSelectBase;
    SceneObject _classSelectButton;
    /// Where the tab rests on the panel, between its wind-ups.
    Vec3 _buttonRestPosition{0};
};

/// The card book.
class CardListSceneManager : public PagedScene<CardListSceneManager> {
public:
    static constexpr char kSceneName[] = "CardListScene";
    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { PagedScene::SceneTransitionFinish(); }
    void LeaveByBackKey() override { Hooks().goToHome(FooterKind::kBook); }

private:
    Ref<PossCardListUI> _possCardListUI;
    Ref<CardListSceneMainUIManager> _uiManager;
};

}  // namespace veltrune
