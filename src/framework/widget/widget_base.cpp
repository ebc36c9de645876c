/*
 * Finds parts of a view by path or object and changes their pictures, texts, buttons, bars and
 * opacity. Resolve turns a ViewPart into an object; Require goes on to a component and logs when
 * it is lacking. Operations built on Resolve alone pass over a missing part without a log of their
 * own. Nothing found is kept, so each call looks the part up again.
 */
#include "framework/widget/widget_base.h"

#include "engine/base/log.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/ui_tweens.h"
#include "framework/game_utils.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/widget_button.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

void SetToolkitButtonsEnabled(const std::vector<Ref<Button>>& buttons, bool enabled) {
    for (const Ref<Button>& button : buttons) {
        button->SetEnabled(enabled);
        button->SetState(enabled ? Button::State::kNormal : Button::State::kDisabled, true);
    }
}

// Starts one tween per widget, all of the same duration, and hangs the callback on the last, so
// three widgets still give one call. Without `from`, each widget fades from the alpha it has.
void FadeWidgets(const Object& root, std::optional<float> from, float to, float duration, Action callback) {
    Ref<TweenAlpha> tween;
    for (const Ref<Widget>& widget : root.GetComponentsInChildren<Widget>()) {
        if (from) widget->SetAlpha(*from);
        tween = TweenAlpha::Begin(widget->GetObject(), duration, to);
        // Set replaces the tween's handlers, so it has to come before the Add below, or the
        // callback would be lost.
        tween->onFinished.Set([tween] { tween->DestroyComponent(); });
    }
    if (tween) tween->onFinished.Add(std::move(callback));
}

}  // namespace

// A ViewPart made from text holds only a view of it, so it serves for the length of a call and
// must not be kept.
SceneObject WidgetBase::Resolve(ViewPart go) const {
    return go._path.empty() ? SceneObject(go._object) : GetChildren(go._path);
}

// Gives null both for a missing part and for a part without a `T`; the log names the object's own
// path if it was found, else the path asked for.
template <class T>
Ref<T> WidgetBase::Require(ViewPart go, std::string_view kind) const {
    const SceneObject object = Resolve(go);
    const Ref<T> component = object ? object.GetComponent<T>() : nullptr;
    if (!component) Log::Error("{} has no {} at {}", GetObject().Name(), kind, object ? object->Path() : go._path);
    return component;
}

int WidgetBase::GetDepth() const {
    if (const Ref<Panel> panel = GetComponent<Panel>()) return panel->Depth();
    const Ref<Widget> widget = GetComponent<Widget>();
    return widget ? widget->Depth() : 0;
}

// Repeated calls add up: widgets at 5 and 7 go to 15 and 17 with SetDepth(10), and to 25 and 27 if
// it is called again. Their order among themselves stays.
void WidgetBase::SetDepth(int depth) {
    // Hidden parts rise too, or they would turn up behind their own view.
    constexpr Include all = Include::kInactiveToo;
    for (Panel* panel : GetObject().GetComponentsInChildren<Panel>(all)) panel->SetDepth(panel->Depth() + depth);
    for (Widget* widget : GetObject().GetComponentsInChildren<Widget>(all)) widget->SetDepth(widget->Depth() + depth);
}

// Pictures

void WidgetBase::ReplaceSprite(ViewPart go, const std::string& spriteName) const {
    const SceneObject object = Resolve(go);
    if (!object) return;
    if (const Ref<Button> button = object.GetComponent<Button>()) button->SetNormalSprite(spriteName);
    if (const Ref<SpriteWidget> sprite = object.GetComponent<SpriteWidget>()) sprite->SetSpriteName(spriteName);
}

void WidgetBase::ReplaceSprite(ViewPart go, AtlasPtr atlas, const std::string& spriteName) const {
    const Ref<SpriteWidget> sprite = Require<SpriteWidget>(go, "sprite");
    if (!sprite) return;
    sprite->SetAtlas(std::move(atlas));
    sprite->SetSpriteName(spriteName);
}

void WidgetBase::ReplaceSprite(ViewPart go, const std::string& atlasName, const std::string& spriteName) const {
    ReplaceSprite(go, GameUtils::LoadAtlas("Image/WidgetAtlas/" + atlasName), spriteName);
}

void WidgetBase::ReplaceSpriteColor(ViewPart go, const Color& col) const {
    if (const Ref<SpriteWidget> sprite = Require<SpriteWidget>(go, "sprite")) sprite->SetColor(col);
}

void WidgetBase::ReplaceTextureColor(ViewPart go, const Color& col) const {
    if (const Ref<TextureWidget> texture = Require<TextureWidget>(go, "texture")) texture->SetColor(col);
}

void WidgetBase::ReplaceTexture(ViewPart go, std::string_view texturePath) const {
    const Ref<TextureWidget> widget = Require<TextureWidget>(go, "texture");
    if (!widget) return;
    widget->SetMainTexture(GameUtils::LoadTexture(texturePath));
    // Checked after the change: a failed load is reported, but the former texture is not put back.
    if (!widget->MainTexture()) Log::Error("There is no texture {}", texturePath);
}

// Texts

bool WidgetBase::ReplaceTextString(ViewPart go, std::string_view text) const {
    const Ref<Label> label = Require<Label>(go, "label");
    if (label) label->SetText(std::string(text));
    return label;
}

bool WidgetBase::ReplaceTextPlaceholder(ViewPart go, std::string_view placeholder, std::string_view text) const {
    const Ref<Label> label = Require<Label>(go, "label");
    // Filling in uses up the placeholder: "#NUM# left" becomes "3 left", and a second call finds
    // nothing to replace. To show a new number, set the whole text again first.
    if (label) label->SetText(ReplaceAll(label->Text(), placeholder, text));
    return label;
}

bool WidgetBase::ReplaceTextColor(ViewPart go, const Color& color) const {
    const Ref<Label> label = Require<Label>(go, "label");
    if (label) label->SetColor(color);
    return label;
}

bool WidgetBase::ReplaceTextEffectColor(ViewPart go, const Color& color) const {
    const Ref<Label> label = Require<Label>(go, "label");
    if (label) label->SetEffectColor(color);
    return label;
}

// Buttons

Ref<ButtonMotion> WidgetBase::SetButtonMotionAndCallback(ViewPart go, Action action, bool autoEnabled,
                                                         SoundEffectDefine sound) const {
    return SetButtonMotionAndCallback(go, MyClickProcess::MakeCallback(std::move(action)), autoEnabled, sound);
}

Ref<ButtonMotion> WidgetBase::SetButtonMotionAndCallback(ViewPart go, Action action, SoundEffectDefine sound) const {
    return SetButtonMotionAndCallback(go, std::move(action), true, sound);
}

Ref<ButtonMotion> WidgetBase::SetButtonMotionAndCallback(ViewPart go, MyClickProcess::Callback callback,
                                                         bool autoEnabled, SoundEffectDefine sound) const {
    // A view without this part gets null and no log from here; an object that is there but has no
    // ButtonMotion is logged by Require.
    if (!Resolve(go)) return nullptr;
    const Ref<ButtonMotion> button = Require<ButtonMotion>(go, "ButtonMotion");
    if (!button) return nullptr;
    // So passing kPositiveTouch cannot bring that sound back to a button that was given another;
    // SetButtonCallback can.
    if (sound != SoundEffectDefine::kPositiveTouch) button->SetSoundEffectType(sound);
    button->SetOnPressCallback(std::move(callback));
    button->SetAutoEnabled(autoEnabled);
    return button;
}

void WidgetBase::SetButtonCallback(ViewPart go, Action action, SoundEffectDefine sound) const {
    SetButtonCallback(go, MyClickProcess::MakeCallback(std::move(action)), sound);
}

void WidgetBase::SetButtonCallback(ViewPart go, MyClickProcess::Callback callback, SoundEffectDefine sound) const {
    const SceneObject object = Resolve(go);
    if (!object) return;
    if (const Ref<ButtonMotion> motion = object.GetComponent<ButtonMotion>()) {
        motion->SetOnPressCallback(std::move(callback));
        motion->SetSoundEffectType(sound);
        return;
    }
    // The sound follows once the callback has returned, even if the process it started has yet to
    // call processEnd.
    const auto clickAndSound = [callback, sound](Action processEnd) {
        callback(std::move(processEnd));
        SoundManager::SoundEffectPlay(sound);
    };
    // WidgetButton is itself a Button, so it has to be tried first; wired as a plain one, its
    // click would go round the click lock.
    if (const Ref<WidgetButton> locked = object.GetComponent<WidgetButton>()) {
        locked->SetClickCallback(clickAndSound);
    } else if (const Ref<Button> plain = object.GetComponent<Button>()) {
        // A plain button takes no lock, so its callback gets an empty function to end with.
        plain->onClick.Set([clickAndSound] { clickAndSound([] {}); });
    }
}

void WidgetBase::SetButtonEnabled(ViewPart go, bool enabled) const {
    const SceneObject object = Resolve(go);
    if (!object) return;
    if (const Ref<ButtonMotion> motion = object.GetComponent<ButtonMotion>()) return motion->SetEnabled(enabled);
    SetToolkitButtonsEnabled(object->GetComponents<Button>(), enabled);
}

void WidgetBase::SetAllButtonEnabled(bool enabled) const {
    // Buttons in hidden parts keep their state, as the search is not told to include inactive
    // objects.
    SetToolkitButtonsEnabled(GetObject().GetComponentsInChildren<Button>(), enabled);
}

// Bars, positions and fades

bool WidgetBase::SetProgressBarNumber(ViewPart go, double now, double max) const {
    const Ref<ProgressBar> bar = Require<ProgressBar>(go, "progress bar");
    // 30 of 120 gives 0.25. A max of 0 or less gives 0 instead of a division by zero; a value
    // above max is not limited here.
    if (bar) bar->SetValue(max > 0 ? now / max : 0);
    return bar;
}

void WidgetBase::SetSliderChangedCallback(ViewPart go, Action callback) const {
    if (const Ref<Slider> slider = Require<Slider>(go, "slider")) slider->onChange.Add(std::move(callback));
}

Vec2 WidgetBase::GetChildLocalPosition(ViewPart go) const {
    Vec2 position(0);
    // Walks up the parents and stops before the view, whose own position is left out: a part at
    // (10, 5) in a group at (100, 0) gives (110, 5). Scale and rotation are ignored, and a missing
    // part gives (0, 0).
    for (Object* object = Resolve(go); object && object != &GetObject(); object = object->Parent()) {
        position += Vec2(object->LocalPosition());
    }
    return position;
}

void WidgetBase::FadeIn(ViewPart go, float duration, Action callback) const {
    FadeIn(go, 0, duration, std::move(callback));
}

void WidgetBase::FadeIn(ViewPart go, float fromAlpha, float duration, Action callback) const {
    const SceneObject object = Resolve(go);
    if (!object) return;
    // Must come before the fade, which looks for active widgets only: in a part still hidden it
    // would find none, and the callback would never run.
    object.SetActive(true);
    FadeWidgets(*object, fromAlpha, 1, duration, std::move(callback));
}

void WidgetBase::FadeOut(ViewPart go, float duration, Action callback) const {
    FadeOut(go, 0, duration, std::move(callback));
}

// Passes no start value, so a part that is already half faded goes on from there without a jump.
void WidgetBase::FadeOut(ViewPart go, float toAlpha, float duration, Action callback) const {
    if (const SceneObject object = Resolve(go))
        FadeWidgets(*object, std::nullopt, toAlpha, duration, std::move(callback));
}

VELTRUNE_COMPONENT(WidgetBase);

}  // namespace veltrune
