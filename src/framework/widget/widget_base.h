#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/draw/texture.h"
#include "framework/behaviour_base.h"
#include "framework/scene/click_process.h"
#include "sound/sound_define.h"

namespace veltrune {

class ButtonMotion;

/// Names a part of a view: by its path below the view, or as the object itself.
class ViewPart {
public:
    ViewPart(const char* path) : _path(path) {}
    ViewPart(const std::string& path) : _path(path) {}
    ViewPart(std::string_view path) : _path(path) {}
    ViewPart(Ref<Object> object) : _object(object) {}
    ViewPart(const SceneObject& object) : _object(object) {}
    ViewPart(Object& object) : _object(object) {}

private:
    friend class WidgetBase;

    std::string_view _path;
    Ref<Object> _object;
};

/// The base of 2D views. An operation on a part that the template lacks logs an error and changes nothing.
class WidgetBase : public BehaviourBase {
public:
    /// Of the view's own panel, else of its own widget.
    int GetDepth() const;
    /// ADDS to the depth of every panel and widget of the view.
    virtual void SetDepth(int depth);

    void ReplaceSprite(ViewPart go, const std::string& spriteName) const;
    void ReplaceSprite(ViewPart go, AtlasPtr atlas, const std::string& spriteName) const;
    /// The atlas is named below "Image/WidgetAtlas/".
    void ReplaceSprite(ViewPart go, const std::string& atlasName, const std::string& spriteName) const;
    void ReplaceSpriteColor(ViewPart go, const Color& col) const;
    void ReplaceTextureColor(ViewPart go, const Color& col) const;
    void ReplaceTexture(ViewPart go, std::string_view texturePath) const;

    bool ReplaceTextString(ViewPart go, std::string_view text) const;
    template <class Number>
        requires std::is_arithmetic_v<Number>
    bool ReplaceTextString(ViewPart go, Number number) const {
        return ReplaceTextString(go, fmt::to_string(number));
    }
    /// Fills in a placeholder of the label's present text, such as "#NUM#".
    bool ReplaceTextPlaceholder(ViewPart go, std::string_view placeholder, std::string_view text) const;
    bool ReplaceTextColor(ViewPart go, const Color& color) const;
    bool ReplaceTextEffectColor(ViewPart go, const Color& color) const;

    /// The usual way to wire a button. Without `autoEnabled` it takes one click only. `kPositiveTouch` leaves it the
    /// sound it has.
    Ref<ButtonMotion> SetButtonMotionAndCallback(ViewPart go, Action action, bool autoEnabled = true,
                                                 SoundEffectDefine sound = SoundEffectDefine::kPositiveTouch) const;
    Ref<ButtonMotion> SetButtonMotionAndCallback(ViewPart go, Action action, SoundEffectDefine sound) const;
    Ref<ButtonMotion> SetButtonMotionAndCallback(ViewPart go, MyClickProcess::Callback callback,
                                                 bool autoEnabled = true,
                                                 SoundEffectDefine sound = SoundEffectDefine::kPositiveTouch) const;
    /// For any kind of button; always sets the sound.
    void SetButtonCallback(ViewPart go, Action action,
                           SoundEffectDefine sound = SoundEffectDefine::kPositiveTouch) const;
    void SetButtonCallback(ViewPart go, MyClickProcess::Callback callback,
                           SoundEffectDefine sound = SoundEffectDefine::kPositiveTouch) const;
    void SetButtonEnabled(ViewPart go, bool enabled) const;
    void SetButtonEnabled(bool enabled) const { SetButtonEnabled(GetObject(), enabled); }
    /// Reaches plain toolkit buttons only.
    void SetAllButtonEnabled(bool enabled) const;

    bool SetProgressBarNumber(ViewPart go, double now, double max) const;
    void SetSliderChangedCallback(ViewPart go, Action callback) const;
    /// The sum of the local positions from the view down to the part.
    Vec2 GetChildLocalPosition(ViewPart go) const;

    // Fades of every active widget in a part. The callback runs once, and never for a part without widgets.
    // `FadeIn` activates the part; `FadeOut` leaves it active.
    void FadeIn(ViewPart go, float duration, Action callback = nullptr) const;
    void FadeIn(ViewPart go, float fromAlpha, float duration, Action callback) const;
    void FadeOut(ViewPart go, float duration, Action callback = nullptr) const;
    void FadeOut(ViewPart go, float toAlpha, float duration, Action callback) const;

    void OnStart() override { Init(); }

protected:
    /// Runs on the view's first frame, even if its creator has called it already. An override calls the base first.
    /// A parameterless set-up that only the owner calls is named `Setup`, so that it is not mistaken for this.
    virtual bool Init() { return true; }

private:
    SceneObject Resolve(ViewPart go) const;
    template <class T>
    Ref<T> Require(ViewPart go, std::string_view kind) const;
};

}  // namespace veltrune
