/*
 * Runs the card book screen around its card list: the panel for choosing a class, the point
 * counter and the buttons that leave or explain the screen. The scene creates both halves and
 * joins them through callbacks, so the surroundings ask the list whether it is busy and the list
 * tells them when points have changed. The panel moves as a chain of tweens, each started by the
 * end of the one before, and _openFlg keeps the old state until the last has ended. The counter is
 * either written at once or run up by a routine, which each new update stops first.
 */
#include "scenes/cards/book/card_list_scene_manager.h"

#include "data/master/class_master.h"
#include "data/user/user_data.h"
#include "engine/scene/collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_root.h"
#include "framework/framework.h"
#include "framework/game_utils.h"
#include "framework/popup/masks.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/book/poss_card_list_ui.h"

namespace veltrune {

namespace {

constexpr char kSelector[] = "OverlayPanel/ClassSelectBase";
constexpr char kMask[] = "OverlayPanel/Mask";
// Index i here goes with PossCardListUI::kClassList[i], so the two must keep the same order and
// this one must not be the longer.
constexpr std::array kClassButtons = {"Sevrina", "Rudvel", "Lume", "Gesh", "Brum", "Common"};
/// How far the closed selector lies beyond the left edge of the screen.
constexpr float kParkedBeyondEdge = 192;

// The selector's distances are given in world units, while local positions on the panel are in
// interface units.
constexpr float ToUi(float worldUnits) { return worldUnits * UiRoot::kUnitsPerWorldUnit; }

// Reads the number back from the label, without its grouping commas: "1,250" gives 1250. A missing
// label or a text that is no number gives the fallback.
int32_t ShownPoint(const SceneObject& label, int32_t fallback) {
    const auto text = label.GetComponent<Label>();
    return text ? TryParse<int32_t>(ReplaceAll(text->Text(), ",", "")).value_or(fallback) : fallback;
}

}  // namespace

void CardListSceneManager::CreateSceneLayout() {
    _uiManager = WidgetManager::CreateTemplate<CardListSceneMainUIManager>("UI/Scenes/CardListScene/CardListScene");
    _possCardListUI = PossCardListUI::Create();
    _possCardListUI->SetParent(_uiManager->GetSceneObject());

    // The callback carries no class; it reads it back through GetClass(), so the class must be
    // stored before the callback runs.
    _uiManager->SetClassSelectButtonCallback([this] { _possCardListUI->SetClass(_uiManager->GetClass()); });
    _uiManager->IsCardListProcessing = [this] { return _possCardListUI->IsProcessing(); };
    _uiManager->SetDescriptionButtonCallback([this] { _possCardListUI->OpenDescription(); });
    _possCardListUI->SetCardCreateCallback([this] { _uiManager->SetUserCreatePoint(); });
    _possCardListUI->SetCardSellCallback([this] { _uiManager->SetUserCreatePoint(); });
    // Selling everything runs the counter up, while a single sale or creation writes the new total
    // at once.
    _possCardListUI->SetAllCardSellCallback([this] { _uiManager->SetUserCreatePointGradually(); });
}

bool CardListSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    _cardPointFrame = GetChildren("CardPointFrame");
    _cardPointLabel = _cardPointFrame.GetChildren("Label");

    // Measured in the interface's own units, so that a small window does not leave it lying on the list.
    _classSelectBase = GetChildren(kSelector);
    // With an interface 1080 wide the panel is parked at -540 - 192 = -732.
    _classSelectBase.SetLocalPositionX(-UIRootManager::CalculateWidth() / 2 - kParkedBeyondEdge);
    ShowSelectorFrame(false);
    if (GameUtils::IsSuperRetina()) {
        const auto margin = UIRootManager::Root()->Find<CommonMarginMask>(CommonMarginMask::kObjectName);
        if (const auto panel = _classSelectBase.GetComponent<Widget>(); margin && panel) {
            const int band = static_cast<int>(margin->MaskHeight()) / 2;
            // Half the margin comes off at the top and half at the bottom. The half is a whole
            // number, so a margin of 45 takes off 2 * 22 = 44.
            panel->SetHeight(panel->Height() - 2 * band);
        }
    }

    _classSelectButton = _classSelectBase.GetChildren("ClassSelectButton");
    // Taken before any tween runs: every wind-up is measured from here, so the tab cannot creep
    // over repeated use.
    _buttonRestPosition = _classSelectButton.GetLocalPosition();
    SetButtonMotionAndCallback(
        _classSelectButton,
        [this] {
            // Until the scene has set IsCardListProcessing the tab does nothing. The click itself
            // is silent because the slide plays its own sound.
            if (IsCardListProcessing && !IsCardListProcessing()) MoveClassSelectButton();
        },
        SoundEffectDefine::kNone);
    SetButtonMotionAndCallback(
        "BG/BackButton", [] { Hooks().goToHome(FooterKind::kBook); }, SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("BG/DescriptionButton", [this] { Call(_descriptionButtonCallback); });

    SetUserCreatePoint();
    for (size_t i = 0; i < kClassButtons.size(); ++i) {
        const CardClass cardClass = PossCardListUI::kClassList[i];
        const SceneObject button = _classSelectBase.GetChildren(kClassButtons[i]);
        ReplaceTextString(button.GetChildren("Label"),
                          ClassUtils::GetClassName(cardClass, ClassUtils::NameKind::kSimple));
        SetButtonMotionAndCallback(button, Bind(&CardListSceneMainUIManager::ClassButtonCallback, cardClass));
    }
    AllClassButtonSetActive(false);
    return true;
}

void CardListSceneMainUIManager::SetTabTouchable(bool flg) {
    if (const auto collider = _classSelectButton.GetComponent<BoxCollider>()) collider->SetEnabled(flg);
}

// First stage of the tab's move. The tab is untouchable until AllMoveEnd, as a second click would
// start another chain of relative moves. The mask goes up before an opening and comes down only
// after a closing, so it covers the whole time the panel is out.
void CardListSceneMainUIManager::MoveClassSelectButton() {
    SetTabTouchable(false);
    if (!_openFlg) SetActiveMask(true);
    ShowSelectorFrame(true);
    // A small move against the slide to come: left before opening, right before closing.
    const float windUp = _openFlg ? ToUi(kButtonRightMovePosX) : -ToUi(kButtonLeftMovePosX);
    Tween::LocalMoveTo(*_classSelectButton, _buttonRestPosition + Vec3(windUp, 0, 0),
                       {.time = 0.1f, .ease = Ease::kLinear, .onComplete = [this] { MoveClassSelectButtonAndBase(); }});
}

// Second stage, and the first one after a class choice. The slide goes 0.32 out and the next stage
// takes 0.04 back, so opening ends 0.28 further right; closing mirrors both and returns the panel
// to where it was parked.
void CardListSceneMainUIManager::MoveClassSelectButtonAndBase(bool selectFlg) {
    const float slide = _openFlg ? -ToUi(kBaseRightMovePosX) : ToUi(kBaseRightMovePosX);
    Tween::LocalMoveTo(*_classSelectBase, _classSelectBase.GetLocalPosition() + Vec3(slide, 0, 0),
                       {.time = 0.1f, .ease = Ease::kLinear, .onComplete = [this] { MoveClassSelectBase(); }});
    // After a choice the tab stays where it is and rides with the panel.
    if (!selectFlg) {
        Tween::LocalMoveTo(*_classSelectButton, _buttonRestPosition, {.time = 0.1f, .ease = Ease::kLinear});
    }
    SoundManager::SoundEffectPlay(SoundEffectDefine::kClassListSlide);
}

void CardListSceneMainUIManager::MoveClassSelectBase() {
    // _openFlg still holds the state before the move, so this runs against the slide just made.
    const float settle = _openFlg ? ToUi(kBaseShortMovePosX) : -ToUi(kBaseShortMovePosX);
    Tween::LocalMoveTo(*_classSelectBase, _classSelectBase.GetLocalPosition() + Vec3(settle, 0, 0),
                       {.time = 0.2f, .ease = Ease::kOutQuad, .onComplete = [this] { AllMoveEnd(); }});
}

void CardListSceneMainUIManager::AllMoveEnd() {
    SetTabTouchable(true);
    // Flipped only here, since each earlier stage reads it to choose its direction.
    _openFlg = !_openFlg;
    AllClassButtonSetActive(_openFlg);
    if (!_openFlg) {
        SetActiveMask(false);
        ShowSelectorFrame(false);
        // Cleared on closing alone, because a class choice, which sets it, can only close the
        // panel.
        _movingFlg = false;
    }
}

// A closed selector shows only its tab: the edge of its frame would stand as a stray strip at the screen's edge.
void CardListSceneMainUIManager::ShowSelectorFrame(bool isShown) {
    if (const auto frame = _classSelectBase.GetComponent<SpriteWidget>()) frame->SetEnabled(isShown);
}

// The class buttons are active only while the panel rests open.
void CardListSceneMainUIManager::AllClassButtonSetActive(bool flg) {
    for (const char* button : kClassButtons) _classSelectBase.GetChildren(button).SetActive(flg);
}

void CardListSceneMainUIManager::SetActiveMask(bool flg) { GetChildren(kMask).SetActive(flg); }

void CardListSceneMainUIManager::ClassButtonCallback(CardClass cardClass) {
    // A choice while the tab's own slide runs would move the panel twice.
    if (_movingFlg || Tween::IsRunning(*_classSelectBase)) return;
    SetTabTouchable(false);
    _movingFlg = true;
    _class = cardClass;
    // _class is already set here, since the scene's callback reads it to reload the list.
    Call(_classSelectButtonCallback);
    MoveClassSelectButtonAndBase(true);
}

void CardListSceneMainUIManager::StopCreatePointRoutine() {
    _countUp.Stop();
    _fromCreatePoint = 0;
    _toCreatePoint = 0;
}

void CardListSceneMainUIManager::SetUserCreatePoint() {
    StopCreatePointRoutine();
    // A count stopped halfway can leave the frame at any alpha between 0.5 and 1.
    if (const auto frame = _cardPointFrame.GetComponent<Widget>()) frame->SetAlpha(1);
    ReplaceTextString(_cardPointLabel, Grouped(UserData::Instance().GetCardPoint()));
}

void CardListSceneMainUIManager::SetUserCreatePointGradually() {
    StopCreatePointRoutine();
    // Starts from what the label shows, so a count that interrupts another goes on from the number
    // in view.
    _fromCreatePoint = ShownPoint(_cardPointLabel, 0);
    _toCreatePoint = UserData::Instance().GetCardPoint();
    // Still set only if an earlier count was stopped before its end.
    if (_particle) _particle->DestroySceneObject();
    _particle =
        ParticleManager::Instance().CreateTemplate("Book/DisassemblyBundle", Vec3(-130, -20, 0), _cardPointFrame);
    _particle->SetLayerAllChildren(LayerKind::kUI);
    _particle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    _particle->Play();
    _countUp = StartRoutine(UpdateCreatePointRoutine());
}

Routine CardListSceneMainUIManager::UpdateCreatePointRoutine() {
    const auto frame = _cardPointFrame.GetComponent<Widget>();
    float alphaStep = -0.05f;
    while (true) {
        if (frame) {
            const float alpha = std::clamp(frame->Alpha() + alphaStep, 0.5f, 1.0f);
            // Turns round at either limit, so the frame pulses between half and full alpha for as
            // long as the count runs.
            if (alpha <= 0.5f || alpha >= 1.0f) alphaStep = -alphaStep;
            frame->SetAlpha(alpha);
        }
        // The label itself holds the running value; nothing else stores it between frames.
        const int32_t shown = ShownPoint(_cardPointLabel, _fromCreatePoint);
        // From 1000 to 1600, a frame of 0.025 s adds 0.025 * 600 = 15, so the count takes 40
        // frames. A difference of 30 would give 0.75, cut to 0, and the minimum of 1 below keeps
        // it moving.
        const auto gain = static_cast<int32_t>(
            Time::DeltaTime() * static_cast<float>(_toCreatePoint - _fromCreatePoint) * kPointUpTimeFactor);
        const int32_t next = shown + std::max(1, gain);
        // A target equal to or below the shown number is met on the first pass, as the step is at
        // least 1.
        if (next >= _toCreatePoint) {
            ReplaceTextString(_cardPointLabel, Grouped(_toCreatePoint));
            if (frame) frame->SetAlpha(1);
            // The effect plays out and destroys itself. Dropping the reference keeps the next
            // count from destroying it early.
            _particle->SetLoop(false);
            _particle->SetAutoDestroy(true);
            _particle = nullptr;
            co_return;
        }
        ReplaceTextString(_cardPointLabel, Grouped(next));
        co_await NextFrame();
    }
}

VELTRUNE_COMPONENT(CardListSceneMainUIManager);
VELTRUNE_COMPONENT(CardListSceneManager);

}  // namespace veltrune
