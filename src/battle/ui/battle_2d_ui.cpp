/*
 * Connects the overlay's child widgets to callbacks that the battle supplies, and animates their
 * opening and closing. A press on an emote button goes through PressTalk to the talk callback and
 * then folds the fan; the option and log buttons go through PressMenu, which can block them.
 * _isTalkOpen guards the fan against presses and closes that come when it is not open. Objects
 * that fade out stay active until the fade has ended, and only then are switched off.
 */
#include "battle/ui/battle_2d_ui.h"

#include "battle/model/player/player_data.h"
#include "data/option_data.h"
#include "engine/ui/button.h"
#include "framework/framework.h"
#include "framework/widget/battery.h"

namespace veltrune {
namespace {

// Ties a button's path in the template to the emote that a press on it reports.
struct TalkButton {
    const char* path;
    EmotionKind kind;
};

/// From the bottom of the fan to its top.
constexpr std::array<TalkButton, 5> kTalkButtons{{
    {"MyTalk/FinishButton", EmotionKind::kFinish},
    {"MyTalk/CongraturationButton", EmotionKind::kCongraturation},
    {"MyTalk/HellowButton", EmotionKind::kHellow},
    {"MyTalk/ThanksButton", EmotionKind::kThanks},
    {"MyTalk/FailureButton", EmotionKind::kFailure},
}};
constexpr float kTalkDuration = 0.25f;
constexpr float kTalkPitch = 170;
constexpr float kRefusedTalkDelay = 0.1f;
constexpr float kDeckNumberDuration = 2;
constexpr float kMaskAlpha = 0.7f;
constexpr float kMaskDuration = 0.2f;

}  // namespace

Ref<Battle2DUI> Battle2DUI::Create() {
    return WidgetManager::CreateTemplate<Battle2DUI>("UI/Scenes/BattleScene/MainUI");
}

bool Battle2DUI::Init() {
    if (!WidgetBase::Init()) return false;

    // The root of the fan is itself a button, and a click on it folds the fan without sending an
    // emote.
    GetChildren<Button>("MyTalk")->onClick.Set(Bind(&Battle2DUI::CloseTalk, PlayerCamp::kMy));
    for (const auto& [path, kind] : kTalkButtons)
        SetButtonMotionAndCallback(path, Action(Bind(&Battle2DUI::PressTalk, kind)), SoundEffectDefine::kNone);
    // The button gets no sound of its own, since PressMenu plays one only if the press is
    // accepted. The lambda reads the callback member at the press, so the callback may be set
    // after Init.
    SetButtonMotionAndCallback("OptionButton", [this] { PressMenu(_optionButtonCallback); }, SoundEffectDefine::kNone);
    SetButtonMotionAndCallback(
        "BattleLogButton", [this] { PressMenu(_battleLogButtonCallback); }, SoundEffectDefine::kNone);

    const Ref<Battery> battery = Battery::Create();
    battery->SetParent(GetChildren("BatteryFrame"));
    battery->SetLocalPosition(-22, 0, 0);
    return true;
}

void Battle2DUI::PressMenu(const Action& action) const {
    if (!_buttonEnabled) return;
    SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch);
    Call(action);
}

void Battle2DUI::OpenTalk(PlayerCamp camp, Action closeCallback) {
    // A refused caller still gets its callback, after 0.1 s, so it can undo whatever it did for
    // the opening fan.
    if (!_canPressTalk) {
        if (closeCallback) DelayMethod(std::move(closeCallback), kRefusedTalkDelay);
        return;
    }
    _talkCloseCallback = std::move(closeCallback);
    if (camp != PlayerCamp::kMy) return;

    _isTalkOpen = true;
    GetChildren("MyTalk").SetActive(true);
    // Each button ends one pitch above the one before: 170, 340, 510, 680 and 850, in the order of
    // the table.
    float y = 0;
    for (const TalkButton& each : kTalkButtons) {
        Object& button = GetObject().At(each.path);
        TweenPosition::Begin(button, kTalkDuration, {0, y += kTalkPitch, 0});
        TweenAlpha::Begin(button, kTalkDuration, 0, 1);
    }
    SoundManager::SoundEffectPlay(SoundEffectDefine::kEmotOpen);
}

void Battle2DUI::PressTalk(EmotionKind kind) {
    if (!_isTalkOpen) return;
    // The emote is reported before the fan folds; the close callback follows only after the 0.25 s
    // fade.
    Call(_talkButtonCallback, kind);
    CloseTalk(PlayerCamp::kMy);
}

void Battle2DUI::CloseTalk(PlayerCamp camp) {
    // Clearing the flag at once, not after the fade, makes a second close or a press on a fading
    // button do nothing.
    if (camp != PlayerCamp::kMy || !std::exchange(_isTalkOpen, false)) return;

    // All the fades last equally long, so the last one can stand for the whole fan when it reports
    // its end.
    Ref<TweenAlpha> fade;
    for (const TalkButton& each : kTalkButtons) {
        Object& button = GetObject().At(each.path);
        TweenPosition::Begin(button, kTalkDuration, Vec3(0));
        fade = TweenAlpha::Begin(button, kTalkDuration, 0);
    }
    fade->onFinished.Set(Bind([this] {
        GetChildren("MyTalk").SetActive(false);
        Call(_talkCloseCallback);
    }));
}

// The button's callback keeps a reference to `options`, which must therefore live as long as the
// button can be pressed.
void Battle2DUI::ShowOpponentTalkConfigView(OptionData& options, Action onHide) {
    const SceneObject view = GetChildren("OpponentTalkConfig");
    view.SetActive(true);
    view.GetComponent<Button>()->onClick.Set([view, onHide] {
        view.SetActive(false);
        Call(onHide);
    });

    // The caption names what a press will do, not the present state: while emotes are on, it
    // offers to silence the opponent.
    const auto showCaption = [this, view, &options] {
        ReplaceTextString(view.GetChildren("Button/Label"), options.IsEnemyEmotion() ? "黙らせる" : "喋らせる");
    };
    showCaption();
    SetButtonMotionAndCallback(view.GetChildren("Button"), [&options, showCaption] {
        options.SetEnemyEmotion(!options.IsEnemyEmotion());
        options.SaveOption();
        showCaption();
    });
}

SceneObject Battle2DUI::DeckCounter(PlayerCamp camp) const {
    return GetChildren(camp == PlayerCamp::kMy ? "MyDeckNumber" : "EnemyDeckNumber");
}

void Battle2DUI::SetDeckNumber(PlayerCamp camp) {
    ReplaceTextString(DeckCounter(camp).GetChildren("Value"), PlayerData::GetPlayerData(camp)->GetDeckNumber());
}

void Battle2DUI::OpenDeckNumber(PlayerCamp camp) {
    SetDeckNumber(camp);
    // A counter that is already up gets the new number but no second routine, so its remaining
    // time is not extended.
    if (!DeckCounter(camp)->IsActiveSelf()) StartRoutine(ShowDeckCounter(DeckCounter(camp)));
}

Routine Battle2DUI::ShowDeckCounter(SceneObject counter) {
    SoundManager::SoundEffectPlay(SoundEffectDefine::kDeckTouch);
    counter.SetActive(true);
    TweenAlpha::Begin(*counter, kTalkDuration, 0, 1);
    co_await Seconds(kTalkDuration + kDeckNumberDuration);
    TweenAlpha::Begin(*counter, kTalkDuration, 0);
    co_await Seconds(kTalkDuration);
    counter.SetActive(false);
}

void Battle2DUI::UpdatePlacedTrapCount(int16_t count) {
    GetChildren("TrapInfo").SetActive(count > 0);
    ReplaceTextString("TrapInfo/CountLabel", fmt::format("×{}", count));
}

void Battle2DUI::MaskEnabled(bool enable, const std::string& prompt) {
    const SceneObject mask = GetChildren("Mask");
    // The prompt is switched separately from the mask: when the mask goes down it vanishes at
    // once, while the mask still fades.
    GetChildren("Mask/Prompt").SetActive(enable && !prompt.empty());
    if (enable && !prompt.empty()) ReplaceTextString("Mask/Prompt/Label", prompt);
    if (enable) {
        mask.SetActive(true);
        TweenAlpha::Begin(*mask, kMaskDuration, 0, kMaskAlpha);
    } else if (mask->IsActiveSelf()) {
        TweenAlpha::Begin(*mask, kMaskDuration, 0)->onFinished.Set([mask] { mask.SetActive(false); });
    }
}

VELTRUNE_COMPONENT(Battle2DUI);

}  // namespace veltrune
