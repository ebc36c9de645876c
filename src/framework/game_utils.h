#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/draw/material.h"
#include "engine/resources/resources.h"
#include "framework/scene_object.h"

namespace veltrune {

class Template;
struct ScreenEffectProfile;

/// The folder of the templates of views, models and effects.
inline constexpr char kTemplateRoot[] = "Prefabs/";

namespace GameUtils {

// Resources come from a downloaded bundle if one has them, else from the package, and are pooled until the next
// scene. One that exists nowhere gives null, silently.

template <class T>
std::shared_ptr<T> ResourcesLoad(std::string_view path) {
    return Resources::Load<T>(path);
}
std::shared_ptr<Template> LoadTemplate(std::string_view path);
AtlasPtr LoadAtlas(std::string_view path);
TexturePtr LoadTexture(std::string_view path);
Sprite LoadSprite(std::string_view path);
std::optional<Material> LoadMaterial(std::string_view path);
std::shared_ptr<ScreenEffectProfile> LoadScreenEffectProfile(std::string_view path);
/// These let go of pooled resources; one that is still in use lives on.
void UnLoadResource(std::string_view path, std::string_view extension);
void UnLoadTexture(std::string_view path);
void ClearObjectPool();
void AllUnload();
/// The name of the bundle that would hold a resource. Templates have the extension ".blueprint".
std::string GetAssetBundleName(std::string_view path, std::string_view extension);

/// An instance of the template `path + name`, with its authored local values. Null, silently, when it is missing.
SceneObject CreateTemplate(std::string_view name, Ref<Object> parent = nullptr, std::string_view path = kTemplateRoot);
SceneObject CreateTemplate(std::string_view name, const Vec3& offset, Ref<Object> parent = nullptr,
                           std::string_view path = kTemplateRoot);

/// Whether the screen is at least twice as high as it is wide.
bool IsSuperRetina();
/// From screen pixels to the 1440 x 1920 layout.
Vec2 GetDisplayRate();

/// Every descendant, active or not, by its path from `object` ("/Camera/UICamera2").
std::map<std::string, std::vector<SceneObject>> GetAllChildren(const Object& object);
template <class T>
std::map<std::string, std::vector<Ref<T>>> GetAllChildren(const Object& object) {
    std::map<std::string, std::vector<Ref<T>>> components;
    for (const auto& [path, objects] : GetAllChildren(object)) {
        std::vector<Ref<T>>& list = components[path];
        for (const SceneObject& each : objects) {
            if (Ref<T> component = each.template GetComponent<T>()) list.push_back(component);
        }
    }
    return components;
}

/// The numbers of "12:30:7"; none for an empty text. Throws FormatError for any piece that is not a number.
std::vector<uint32_t> StringToList(std::string_view data);
/// The same for signed numbers.
std::vector<int> StringToArray(std::string_view data);
/// Breaks lines after `length` UTF-16 units and, if asked, after each full stop.
std::string StringAutoNewLine(std::string_view data, int length, bool periodIndention);
/// "1.5 MB", "2 KB" or "1000 B".
std::string FormatSize(int64_t size, int rounding, bool withUnitBuf);

/// Opens a page of the server in the system's browser. Escape the values in `url`; it may hold a secret.
void OpenBrowserToServer(std::string_view url);
int GetAvailableStorageMB();

/// The shuffle of the rules: one draw over the whole list for each element. Both sides of a battle rely on just that.
template <class T>
void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) std::swap(list[i], list[Random::Shared().Range(0, count)]);
}

}  // namespace GameUtils
}  // namespace veltrune
