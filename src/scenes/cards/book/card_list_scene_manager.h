#pragma once

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class ParticleBase;
class PossCardListUI;

/// What surrounds the card book's pages: the ether counter and the class selector, which slides in from the left.
class CardListSceneMainUIManager : public SceneMainUIBase {
public:
    void Setup(Ref<PossCardListUI> list);

private:
    void SetUserCreatePoint();
    void SetUserCreatePointGradually();
    void StopCreatePointRoutine();
    Routine UpdateCreatePointRoutine();
    void MoveClassSelect();
    void ClassButtonCallback(CardClass cardClass);

    Ref<PossCardListUI> _list;
    bool _openFlg = false;
    bool _movingFlg = false;
    int _shownPoint = 0;
    RoutineHandle _countUp;
    Ref<ParticleBase> _particle;
};

/// The card book.
class CardListSceneManager : public PagedScene<CardListSceneManager> {
public:
    static constexpr char kSceneName[] = "CardListScene";
    static void ReplaceScene() { Enter(); }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { SetBackKeyEnable(true); }
    void LeaveByBackKey() override { Hooks().goToHome(FooterKind::kBook); }
};

}  // namespace veltrune
