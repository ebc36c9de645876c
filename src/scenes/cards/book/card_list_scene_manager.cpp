#include "scenes/cards/book/card_list_scene_manager.h"

#include "data/master/class_master.h"
#include "data/user/user_data.h"
#include "framework/framework.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/book/poss_card_list_ui.h"

namespace veltrune {

namespace {

constexpr char kSelector[] = "OverlayPanel/ClassSelectBase";
constexpr float kSelectorWidth = 440;
constexpr char kCounter[] = "CardPointFrame";
constexpr char kCounterLabel[] = "CardPointFrame/Label";

}  // namespace

void CardListSceneManager::CreateSceneLayout() {
    const auto view =
        WidgetManager::CreateTemplate<CardListSceneMainUIManager>("UI/Scenes/CardListScene/CardListScene");
    view->Setup(PossCardListUI::Create());
}

void CardListSceneMainUIManager::Setup(Ref<PossCardListUI> list) {
    _list = list;
    list->SetCardTradeCallback(Bind(&CardListSceneMainUIManager::SetUserCreatePoint));
    list->SetAllCardSellCallback(Bind(&CardListSceneMainUIManager::SetUserCreatePointGradually));
    SetButtonMotionAndCallback(
        "BG/BackButton", [] { Hooks().goToHome(FooterKind::kBook); }, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("BG/DescriptionButton", [this] { _list->OpenDescription(); });
    SetUserCreatePoint();

    const SceneObject selector = GetChildren(kSelector);
    const auto toggle = [this] {
        if (!_list->IsProcessing()) MoveClassSelect();
    };
    SetButtonMotionAndCallback(selector.GetChildren("ClassSelectButton"), toggle, SoundEffectDefine::kNone);
    constexpr std::array kButtons = {"Sevrina", "Rudvel", "Lume", "Gesh", "Brum", "Common"};
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const CardClass cardClass = PossCardListUI::kClassList[i];
        const SceneObject button = selector.GetChildren(kButtons[i]);
        ReplaceTextString(button.GetChildren("Label"),
                          ClassUtils::GetClassName(cardClass, ClassUtils::NameKind::kSimple));
        SetButtonMotionAndCallback(button, Bind(&CardListSceneMainUIManager::ClassButtonCallback, cardClass));
    }
}

void CardListSceneMainUIManager::MoveClassSelect() {
    if (std::exchange(_movingFlg, true)) return;
    _openFlg = !_openFlg;
    GetChildren("OverlayPanel/Mask").SetActive(true);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kClassListSlide);
    const SceneObject selector = GetChildren(kSelector);
    const Vec3 slide(_openFlg ? kSelectorWidth : -kSelectorWidth, 0, 0);
    const auto onSettled = [this] {
        _movingFlg = false;
        GetChildren("OverlayPanel/Mask").SetActive(_openFlg);
    };
    Tween::LocalMoveTo(*selector, selector.GetLocalPosition() + slide,
                       {.time = 0.3f, .ease = Ease::kOutBack, .onComplete = onSettled});
}

void CardListSceneMainUIManager::ClassButtonCallback(CardClass cardClass) {
    if (_movingFlg) return;
    _list->SetClass(cardClass);
    MoveClassSelect();
}

void CardListSceneMainUIManager::StopCreatePointRoutine() {
    _countUp.Stop();
    GetChildren<Widget>(kCounter)->SetAlpha(1);
    if (_particle) _particle->SetLoop(false);
}

void CardListSceneMainUIManager::SetUserCreatePoint() {
    StopCreatePointRoutine();
    _shownPoint = UserData::Instance().GetCardPoint();
    ReplaceTextString(kCounterLabel, _shownPoint);
}

void CardListSceneMainUIManager::SetUserCreatePointGradually() {
    StopCreatePointRoutine();
    _particle =
        ParticleManager::Instance().CreateTemplate("Book/DisassemblyBundle", Vec3(-130, 0, 0), GetChildren(kCounter));
    _particle->SetLayerAllChildren(LayerKind::kUI);
    _particle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    _countUp = StartRoutine(UpdateCreatePointRoutine());
}

Routine CardListSceneMainUIManager::UpdateCreatePointRoutine() {
    constexpr int kFramesPerSecond = 30;
    const int target = UserData::Instance().GetCardPoint();
    const int step = std::max(1, (target - _shownPoint) / kFramesPerSecond);
    for (int frame = 0; _shownPoint + step < target; ++frame) {
        _shownPoint += step;
        ReplaceTextString(kCounterLabel, _shownPoint);
        GetChildren<Widget>(kCounter)->SetAlpha(0.5f + 0.05f * static_cast<float>(std::abs(10 - frame % 20)));
        co_await NextFrame();
    }
    SetUserCreatePoint();
}

VELTRUNE_COMPONENT(CardListSceneMainUIManager);
VELTRUNE_COMPONENT(CardListSceneManager);

}  // namespace veltrune
