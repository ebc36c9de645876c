#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/text_layout.h"
#include "framework/scene_object.h"

namespace veltrune {

class Panel;
class SpriteWidget;
class TweenAlpha;

/// Makes views from templates. Paths are relative to the template root: "UI/Common/ScrollBar".
namespace WidgetManager {

/// A missing template is logged and gives null.
SceneObject CreateTemplate(std::string_view path, Ref<Object> parent);
/// Under the UI root.
SceneObject CreateTemplate(std::string_view path);

/// The `T` on the root of a new instance.
template <class T, class... Parent>
Ref<T> CreateTemplate(std::string_view path, Parent&&... parent) {
    const SceneObject instance = CreateTemplate(path, parent...);
    return instance ? instance.GetComponent<T>() : nullptr;
}

}  // namespace WidgetManager

/// Between the board, the UI camera's world and UI units ("screen" below: 1440 x 1920 around the centre).
/// A missing camera is logged and gives the origin.
namespace WidgetUtils {

Vec3 mainCameraToUICameraWorldPoint(const Vec3& worldPos);
Vec3 mainCameraToUICameraScreenPoint(const Vec3& worldPos);
Vec3 UICameraWorldPointToScreenPoint(const Vec3& worldPos);
/// The board point under a position in UI units.
Vec3 UICameraToMainCameraPoint(const Vec3& localPos);

/// The paths of all UI templates.
std::vector<std::string> GetWidgetList();

}  // namespace WidgetUtils

namespace UIPanelExtensions {

void SetSortingLayer(Panel& panel, SortingLayerKind layer);
/// Sets the depth too.
void SetSortingOrder(Panel& panel, int sortingOrder);
void SetSortingOrderOnly(Panel& panel, int sortingOrder);

}  // namespace UIPanelExtensions

namespace WidgetCommonColor {

struct Values {
    Color _textColor;
    Color _effectColor;
    Color _gradationColor;
    TextEffect _effect = TextEffect::kOutline8;
};

inline constexpr Values _greenButton{Color::Hex(0xfefaed), Color::Hex(0x2e1e19)};
inline constexpr Values _redButton = _greenButton;
inline constexpr Values _grayButton = _greenButton;
inline constexpr Values _purpleButton = _greenButton;
/// Light, as popups are night-blue.
inline constexpr Values _popupNormalLabel{Color::Hex(0xf4eedd), Color::Hex(0xf4eedd), {}, TextEffect::kNone};
inline constexpr Values _popupTitleLabel{Color::Hex(0xfff4cc), Color::Black(), {}, TextEffect::kShadow};
inline constexpr Values _popupRedLabel{Color::Hex(0xd12c15), Color::Hex(0xfff4cd), {}, TextEffect::kNone};

}  // namespace WidgetCommonColor

namespace WidgetCommonSprite {

inline constexpr char kAtlasPath[] = "Image/WidgetAtlas/Common/CommonAtlas";

struct Values {
    const char* _atlasPath = "";
    const char* _spriteName = "";
};

inline constexpr Values _greenButton{kAtlasPath, "Button01G"};
inline constexpr Values _redButton{kAtlasPath, "Button01"};
inline constexpr Values _grayButton{kAtlasPath, "Button01Gray"};
inline constexpr Values _purpleButton{kAtlasPath, "Button01P"};

void SetCommonAtlasTexture(SpriteWidget& sprite, const std::string& mainTexture);

}  // namespace WidgetCommonSprite

/// Fades its own widget. A new fade drops the callback of the one before.
class WidgetFade : public Component {
public:
    void Fade(float from, float to, float duration, Action callback);
    void FadeIn(float duration, Action callback) { Fade(0, 1, duration, std::move(callback)); }
    void FadeOut(float duration, Action callback) { Fade(1, 0, duration, std::move(callback)); }
    /// Ends the running fade at the next update.
    void Skip();

private:
    Ref<TweenAlpha> _controller;
};

}  // namespace veltrune
