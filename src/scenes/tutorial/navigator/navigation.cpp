/*
 * Runs one message window through its cycle of slide in, type, tap and slide out. `Init` leaves it
 * hidden, with the portrait shifted aside and transparent and the box squashed flat, so that
 * `InWindow` has only to tween back to rest; `OutWindow` does the reverse. `_touchEnable` and
 * `IsTyping` together decide whether a tap is ignored, completes the text or goes on to the owner
 * through `_onTouch`. Text is set with `SetNextMessage` before `StartMessage` types it. Slides,
 * moves and messages end in stored callbacks, from which the owner picks the next step.
 */
#include "scenes/tutorial/navigator/navigation.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/ui/ui_events.h"
#include "engine/ui/ui_root.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"

namespace veltrune {
namespace {

constexpr char kTemplate[] = "UI/Common/Navigation";
constexpr char kFaceTexture[] = "Image/Tutorial/Dezuda";
constexpr char kCueSheet[] = "navi";

constexpr int kDepth = 1000;
constexpr int kWindowSortingOrder = 3;
constexpr float kMessageDelay = 0.05f;
constexpr float kMoveTime = 0.25f;
constexpr float kNavigatorTime = 0.2f;
constexpr float kMessageWindowTime = 0.15f;
// Added to `kMessageWindowTime` this equals `kNavigatorTime` (0.05 + 0.15 = 0.2), so box and
// portrait finish together. The end of a slide hangs on the box alone: with a slower portrait, the
// end callback would run while it still moves.
constexpr float kMessageWindowDelay = 0.05f;
/// In world units, as the heights.
constexpr float kNavigatorSlide = 0.1f;
constexpr float kTextStopTravel = -15;
constexpr float kTextStopTime = 0.5f;
/// How dark the screen behind the window is while the navigator speaks.
constexpr float kMaskAlpha = 0.7f;
constexpr char kMaskFade[] = "MaskFade";
constexpr char kNavigatorFade[] = "NavigatorFade";

/// "[RRGGBB]", with upper-case digits.
bool IsColorTag(std::u32string_view text) {
    // The size test must come first, since `front()` and `back()` are undefined on an empty view.
    return text.size() == 8 && text.front() == U'[' && text.back() == U']' &&
           text.substr(1, 6).find_first_not_of(U"0123456789ABCDEF") == std::u32string_view::npos;
}

}  // namespace

Ref<Navigation> Navigation::Create(NaviFace face, NaviPos pos) {
    const auto navigation = WidgetManager::CreateTemplate<Navigation>(kTemplate);
    if (navigation) navigation->Init(face, pos);
    return navigation;
}

void Navigation::Init(NaviFace face, NaviPos pos) {
    _pickupPanel = GetChildren("PickupPanel");
    _navigationWindow = GetChildren("NavigationWindow");
    _navigator = GetChildren<TextureWidget>("NavigationWindow/Navigator");
    _messageWindow = GetChildren("NavigationWindow/Message");
    _messageText = GetChildren<Label>("NavigationWindow/Message/Label");
    _textStop = GetChildren<SpriteWidget>("NavigationWindow/Message/TextStop");
    _mask = GetChildren<SpriteWidget>("Mask");
    if (!_navigationWindow || !_navigator || !_messageWindow || !_messageText || !_textStop || !_mask) return;

    // The fields start as `kNormal` and `kCenter`, so these two values take the early return in
    // the setters, and the template's own texture and height stay.
    SetNavigationFace(face);
    SetNavigationPosition(pos, false, nullptr);
    if (const auto touch = _mask->GetObject().GetComponent<WidgetTouch>()) {
        touch->SetOnClickEvent(Bind(&Navigation::OnTouch));
    }

    if (const auto panel = GetComponent<Panel>()) panel->SetDepth(kDepth);
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    // Set after the layer and for the window's children alone; the pickup panel and the mask get
    // no order here.
    _navigationWindow.SetSortingOrderAllChildren(kWindowSortingOrder);

    _messageText->SetText("");
    // Read before the portrait is shifted out below. `MoveNavigator` measures from this value, so
    // reading it later would make the hidden place the resting one.
    _navigatorRestX = _navigator->GetObject().LocalPosition().x;
    SetNavigatorAlpha(0);
    _navigator->GetObject().SetLocalPosition(_navigator->GetObject().LocalPosition() -
                                             Vec3(kNavigatorSlide * UiRoot::kUnitsPerWorldUnit, 0, 0));
    SceneObject(_messageWindow).SetLocalScaleY(0);
    SetMaskAlpha(0);
    HideTextStop();
}

// Messages

void Navigation::SetNextMessage(const std::string& message) {
    if (IsTyping()) return;
    if (_messageText) _messageText->SetText("");
    _messageString = message;
}

// A call during typing is dropped, not queued: its callback never runs.
void Navigation::StartMessage(Action callback) {
    if (IsTyping()) return;
    _messageEndCallback = std::move(callback);
    _messageEnumerator = StartRoutine(TypeMessage());
}

// Shows one more character each 0.05 s. "[FF0000]AB[-]C" takes three steps: "[FF0000]A", then "B",
// then "[-]C", so the label never holds half a tag there.
Routine Navigation::TypeMessage() {
    co_await NextFrame();
    // The tap that closed the previous message turned taps off; without this line the new one
    // could be neither completed nor closed.
    _touchEnable = true;
    // Counted in UTF-32, one element per code point, so a step never cuts a multi-byte UTF-8
    // character in two.
    const std::u32string text = ToUtf32(_messageString);
    const size_t length = text.size();
    std::u32string shown;
    size_t position = 0;
    while (true) {
        if (position >= length) break;
        // A tag is shown whole, with the character after it; one that ends the message is typed as it stands.
        if (text[position] == U'[') {
            if (position + 3 < length && std::u32string_view(text).substr(position, 3) == U"[-]") {
                shown += text.substr(position, 3);
                position += 3;
            } else if (position + 8 < length && IsColorTag(std::u32string_view(text).substr(position, 8))) {
                shown += text.substr(position, 8);
                position += 8;
            }
            if (position >= length) break;
        }
        shown += text[position];
        _messageText->SetText(ToUtf8(shown));
        ++position;
        co_await Seconds(kMessageDelay);
    }
    FinishMessage();
}

// The handle is emptied before the callback, so `IsTyping` is false by then and a callback may set
// and start another message at once.
void Navigation::FinishMessage() {
    ShowTextStop();
    _messageEnumerator = {};
    Call(_messageEndCallback);
}

// Position and face

float Navigation::GetNavigationHeight(NaviPos pos) {
    // Indexed by the value of `NaviPos`, so both must keep the same order: `kUp` is 2 and gives
    // 0.32. A value past the end gives 0, the centre.
    constexpr std::array kHeights = {0.0f, 0.75f, 0.32f, 0.0f, -0.32f, -0.75f};
    const auto index = static_cast<size_t>(pos);
    return index < kHeights.size() ? kHeights[index] : 0.0f;
}

// There is one slot for the callback: a second move begun before the first has ended replaces it,
// and the first caller is not told.
void Navigation::SetNavigationPosition(NaviPos pos, bool animation, Action callback) {
    if (pos == NaviPos::kNone || pos == _naviPos || !_navigationWindow) {
        Call(callback);
        return;
    }
    _naviPos = pos;
    _onMoveWindow = std::move(callback);
    Vec3 position = _navigationWindow->Position();
    position.y = GetNavigationHeight(pos);
    if (animation) {
        Tween::MoveTo(*_navigationWindow, position,
                      {.time = kMoveTime, .ease = Ease::kInOutCubic, .onComplete = [this] { Call(_onMoveWindow); }});
    } else {
        // A move still running would otherwise carry the window away from the position set here.
        Tween::Stop(*_navigationWindow, Tween::Kind::kMove);
        _navigationWindow->SetPosition(position);
        Call(_onMoveWindow);
    }
}

void Navigation::SetNavigationFace(NaviFace face) {
    if (face == NaviFace::kNone || face == _naviFace) return;
    _naviFace = face;
    // The number of the face ends the texture's name: `kSmile` is 2 and loads
    // "Image/Tutorial/Dezuda2".
    if (_navigator) ReplaceTexture(_navigator->GetObject(), fmt::format("{}{}", kFaceTexture, static_cast<int>(face)));
}

// Slides

void Navigation::SetNavigatorAlpha(float alpha) {
    if (_navigator) _navigator->SetAlpha(alpha);
}

void Navigation::SetMaskAlpha(float alpha) {
    if (_mask) _mask->SetAlpha(alpha);
}

void Navigation::FadeNavigator(float to, float delay) {
    // Starting from the present alpha lets a slide that interrupts another go on without a jump.
    const float from = _navigator->Alpha();
    Tween::ValueTo(_navigator->GetObject(), from, to, [this](float alpha) { SetNavigatorAlpha(alpha); },
                   {.time = kNavigatorTime, .ease = Ease::kInOutCubic, .delay = delay, .name = kNavigatorFade});
    // The screen behind darkens with the portrait, and lets touches through again once the window is out. Coming in,
    // it takes them from the first frame, before its delay has passed.
    const float maskTo = to > 0 ? kMaskAlpha : 0;
    // `max` can only raise the alpha, so a mask still dark from an earlier fade does not flash
    // lighter first.
    if (to > 0) SetMaskAlpha(std::max(_mask->Alpha(), UiEvents::kMaskFadeFirst));
    Tween::ValueTo(_mask->GetObject(), _mask->Alpha(), maskTo, [this](float alpha) { SetMaskAlpha(alpha); },
                   {.time = kNavigatorTime, .ease = Ease::kInOutCubic, .delay = delay, .name = kMaskFade});
}

void Navigation::MoveNavigator(float offset, float delay) {
    Vec3 position = _navigator->GetObject().LocalPosition();
    // Taken from the resting place and not from the present one, so that repeated or interrupted
    // slides do not add up to a drift.
    position.x = _navigatorRestX + offset;
    Tween::LocalMoveTo(_navigator->GetObject(), position,
                       {.time = kNavigatorTime, .ease = Ease::kInOutCubic, .delay = delay});
}

void Navigation::ScaleMessageWindow(float to, float delay, Action onEnd) {
    Vec3 scale = _messageWindow->LocalScale();
    scale.y = to;
    Tween::ScaleTo(*_messageWindow, scale,
                   {.time = kMessageWindowTime, .ease = Ease::kInOutCubic, .delay = delay, .onComplete = onEnd});
}

void Navigation::InWindow(bool effect, float startDelay) {
    _touchEnable = false;
    if (!_navigator || !_messageWindow) return;
    FadeNavigator(1, startDelay);
    MoveNavigator(0, startDelay);
    ScaleMessageWindow(1, startDelay + kMessageWindowDelay, [this, effect] { InWindowEnd(effect); });
}

void Navigation::InWindowEnd(bool effect) {
    if (effect) {
        CallOnce(_onEffectInWindow);
    } else {
        Call(_onInWindow);
    }
    // Taps count again only when the slide is over. One that comes before a message is typing
    // still reaches `_onTouch`, and the owner must be able to ignore it.
    _touchEnable = true;
}

void Navigation::OutWindow(bool effect) {
    _touchEnable = false;
    if (!_navigator || !_messageWindow) return;
    _messageText->SetText("");
    FadeNavigator(0, 0);
    MoveNavigator(-kNavigatorSlide * UiRoot::kUnitsPerWorldUnit, 0);
    ScaleMessageWindow(0, kMessageWindowDelay, [this, effect] { OutWindowEnd(effect); });
}

// After an effect slide the window stays alive but hidden, ready for another `InWindow`. After a
// plain one the owner's callback decides what becomes of it, and a window without such a callback
// destroys itself.
void Navigation::OutWindowEnd(bool effect) {
    if (effect) {
        CallOnce(_onEffectOutWindow);
        _touchEnable = false;
    } else if (_onOutWindow) {
        Call(_onOutWindow);
    } else {
        DestroySceneObject();
    }
}

// Taps

void Navigation::OnTouch() {
    if (!_touchEnable) return;
    // The first tap completes the text and reports the message's end just as `FinishMessage` does;
    // it takes a second one to go on.
    if (IsTyping()) {
        ShowTextStop();
        _messageEnumerator.Stop();
        Call(_messageEndCallback);
        _messageEnumerator = {};
        _messageText->SetText(_messageString);
        return;
    }
    // Turned off before `_onTouch` runs, so a quick double tap advances the sequence once.
    // `TypeMessage` turns it on again.
    _touchEnable = false;
    HideTextStop();
    Call(_onTouch);
}

void Navigation::ShowTextStop() {
    if (!_textStop) return;
    // Ends a bob that is still running, or two of them would pull the marker to different heights.
    Tween::Stop(_textStop->GetObject(), kTextStopAction);
    _textStop->SetAlpha(1);
    BobTextStop(0, kTextStopTravel);
}

// Each run starts the next with its ends swapped: y goes from -95 to -110 in 0.5 s, then back. It
// goes on until `HideTextStop` stops it by its name.
void Navigation::BobTextStop(float from, float to) {
    Tween::ValueTo(_textStop->GetObject(), from, to, [this](float offset) { SetTextStopValue(offset); },
                   {.time = kTextStopTime,
                    .onComplete = Bind([this, from, to] { BobTextStop(to, from); }),
                    .name = kTextStopAction});
}

void Navigation::SetTextStopValue(float offset) {
    if (_textStop)
        _textStop->GetObject().SetLocalPosition(
            Vec3(_textStop->GetObject().LocalPosition().x, kTextStopPosY + offset, 0));
}

void Navigation::HideTextStop() {
    if (!_textStop) return;
    Tween::Stop(_textStop->GetObject(), kTextStopAction);
    SetTextStopValue(0);
    _textStop->SetAlpha(0);
}

// Voices

void Navigation::PlayNavigationVoice(NaviVoice voice) {
    constexpr std::array<const char*, 11> kCues = {"",      "90006", "90007", "90005", "90010", "90008",
                                                   "90009", "90004", "90003", "90002", "90001"};
    // The cues do not run in numeric order, so a new `NaviVoice` needs its entry at the matching
    // index: `kOK` is 1 and plays "90006", `kFailure` is 10 and plays "90001".
    const auto index = static_cast<size_t>(voice);
    if (index == 0 || index >= kCues.size()) return;
    SoundManager::VoicePlay(kCueSheet, kCues[index], false);
}

void Navigation::PlayNavigationGachaVoice(CardRare rarity, bool spFlg) {
    constexpr std::array<const char*, 4> kSpecial = {"90017", "90012", "90011", "90013"};
    constexpr std::array<const char*, 4> kOrdinary = {"", "90016", "90015", "90014"};
    // Rarities count from 1 here: 2 gives index 1, which is "90012" when special and "90016" when
    // not. A rarity of 0 wraps to a huge `size_t` and is turned away by the bound below.
    const auto index = static_cast<size_t>(rarity) - 1;
    if (index >= kSpecial.size()) return;
    const std::string cue = (spFlg ? kSpecial : kOrdinary)[index];
    if (!cue.empty()) SoundManager::VoicePlay(kCueSheet, cue, false);
}

VELTRUNE_COMPONENT(Navigation);

}  // namespace veltrune
