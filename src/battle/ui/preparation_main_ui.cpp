/*
 * Runs the overlay of the opening card exchange from its fade-in to its fade-out. Setup() prepares
 * the labels and the time limit, ViewMainUI() reveals the controls and starts the exchange, and
 * OnUpdate() counts down when there is a timer. A tap on the button and a count of zero both go
 * through AgreeButtonCallback(), and _handChangeEnd makes sure that only the first one takes
 * effect.
 */
#include "battle/ui/preparation_main_ui.h"

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "framework/framework.h"
#include "framework/server_clock.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

constexpr char kAgreeButtonName[] = "AgreeButton";
constexpr char kOptionButtonName[] = "ForePanel/OptionButton";
constexpr char kChangeAreaName[] = "ChangeArea";
constexpr char kTurnName[] = "ForePanel/Turn";
constexpr char kTimerName[] = "ChangeArea/Time/Value";
constexpr char kHintName[] = "ChangeArea/Hint";
constexpr float kFadeInDuration = 0.3f;
constexpr float kFadeOutDuration = 0.2f;
constexpr float kTurnMoveDuration = 0.1f;
const Vec3 kTurnRestingPosition(0, 683, 0);

Ref<TweenAlpha> Reveal(const SceneObject& part) {
    part.SetActive(true);
    return TweenAlpha::Begin(*part, kFadeInDuration, 0, 1);
}

}  // namespace

Ref<PreparationMainUI> PreparationMainUI::Create(bool isMyTurn, bool isNPC) {
    const auto view = WidgetManager::CreateTemplate<PreparationMainUI>("UI/Scenes/BattleScene/PreparationMainUI");
    view->Setup(isMyTurn, isNPC);
    return view;
}

void PreparationMainUI::Setup(bool isMyTurn, bool isNPC) {
    if (!isMyTurn) ReplaceSprite("ForePanel/Turn/Value", "Second");
    // A limit found in the snapshot takes precedence over the default of 60 seconds.
    _handChangeTime = BattleSnapshotManager::TryGetHandChangeTime().value_or(kDefaultHandChangeTime);
    _hasTimer = !isNPC;
    GetChildren("ChangeArea/Time").SetActive(_hasTimer);
    ReplaceTextString(kTimerName, _handChangeTime);
    SetAgreeButtonEnabled(false);
}

void PreparationMainUI::SetOptionButtonCallback(Action action) {
    SetButtonMotionAndCallback(kOptionButtonName, std::move(action));
}

void PreparationMainUI::SetAgreeButtonEnabled(bool enabled) { SetButtonEnabled(kAgreeButtonName, enabled); }

void PreparationMainUI::ShowHint(bool shown) { GetChildren(kHintName).SetActive(shown); }

void PreparationMainUI::StartTitle() {
    GetChildren(kTitleName).SetActive(true);
    GetChildren(kTurnName).SetActive(true);
}

void PreparationMainUI::MoveTitle() {
    TweenPosition::Begin(*GetChildren(kTurnName), kTurnMoveDuration, kTurnRestingPosition);
}

void PreparationMainUI::ViewMainUI(int64_t startTime) {
    _startTime = startTime;
    ViewMainUI();
}

// Does not touch _startTime, so an exchange with a timer has to begin through the overload that
// sets it.
void PreparationMainUI::ViewMainUI() {
    Reveal(GetChildren(kChangeAreaName));
    Reveal(GetChildren(kOptionButtonName));
    // A watcher gets no agree button, so there is no fade to wait for and the exchange starts at
    // once.
    if (VersusManager::Instance().IsWatcher()) {
        _handChangeStart = true;
        return;
    }
    // The button works only after its fade-in, and IsHandChanging() stays false until then. The
    // countdown runs from _startTime, so the fade uses up part of it.
    Reveal(GetChildren(kAgreeButtonName))->onFinished.Set(Bind([this] {
        SetButtonMotionAndCallback(kAgreeButtonName, [this] { AgreeButtonCallback(); });
        SetAgreeButtonEnabled(true);
        _handChangeStart = true;
    }));
}

void PreparationMainUI::OnUpdate() {
    // A pause holds back the label and the automatic agreement but does not move the deadline, so
    // the count may jump when it ends.
    if (!_hasTimer || !IsHandChanging() || _isPause) return;
    const int left = GetHandChangeRemainingTime();
    ReplaceTextString(kTimerName, fmt::format("{:02}", left));
    if (left == 0) AgreeButtonCallback();
}

// With a start of 1000 and a limit of 60, a clock at 1045 leaves 15, and one at 1070 gives -10,
// which is raised to 0.
int PreparationMainUI::GetHandChangeRemainingTime() const {
    if (!_handChangeStart) return kDefaultHandChangeTime;
    if (_handChangeEnd) return 0;
    const auto now = static_cast<int64_t>(QuorvantLocalizeTools::TimeUtils::Instance()->GetNowTime());
    // A server clock set anew may read a moment before the start: the count never shows more than its limit.
    return static_cast<int>(std::clamp<int64_t>(_startTime + _handChangeTime - now, 0, _handChangeTime));
}

void PreparationMainUI::AgreeButtonCallback() {
    if (!IsHandChanging()) return;
    if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SetIsTouchActive(false);
    FinishTrade(Bind([this] { Call(_agreeButtonCallback); }));
}

void PreparationMainUI::FinishTrade(Action onFinished) {
    // Set before the fade, so neither the countdown nor another tap can agree again while the
    // screen is still visible.
    _handChangeEnd = true;
    TweenAlpha::Begin(GetObject(), kFadeOutDuration, 0)->onFinished.Set(std::move(onFinished));
}

VELTRUNE_COMPONENT(PreparationMainUI);

}  // namespace veltrune
