/*
 * Gathers helpers for resources, templates, object trees, text and the device. The loaders and
 * unloaders pass straight on to the resource classes, and CreateTemplate builds on LoadTemplate.
 * Bundle names come from a table of path prefixes, with a default by extension. The functions keep
 * no state of their own.
 */
#include "framework/game_utils.h"

#include "engine/base/text.h"
#include "engine/draw/screen_effect.h"
#include "engine/platform/device.h"
#include "engine/scene/screen.h"
#include "engine/scene/template.h"
#include "engine/storage/storage.h"
#include "net/common_define.h"

namespace veltrune::GameUtils {
namespace {

struct BundleRule {
    // Both special values lie below 1, so a positive number can be told apart as a real count of
    // segments.
    static constexpr int kWholePath = 0;
    static constexpr int kFolder = -1;

    // Compared as plain text, not by whole segments: "Image/Mat" also fits a folder whose name
    // merely begins with "Mat".
    std::string_view prefix;
    /// How many leading segments of the path name the bundle, or one of the two values above.
    int segments;
};

/// The first that fits holds.
constexpr BundleRule kBundleRules[] = {
    {"Anim2D/SPCard/", 3},
    {"Anim2D/CardBox/", 3},
    {"Anim2D/Poster/", 3},
    {"Anim2D/", 2},
    {"Image/Background/Scenario", BundleRule::kWholePath},
    {"FBX/Card/Texture", 2},
    {"FBX/koma/Texture/Materials", 2},
    {"Image/Battle/ClassButton/Lume", 3},
    {"Image/Battle/BattleLog/Card", 3},
    {"Image/Skin", BundleRule::kFolder},
    {"Image/Background/Battle", BundleRule::kFolder},
    {"Image/Mat", BundleRule::kFolder},
    {"Image/WidgetAtlas/Common", BundleRule::kFolder},
    {"Image/TutorialDescription", BundleRule::kFolder},
};

int BundleSegments(std::string_view path, std::string_view extension) {
    for (const BundleRule& rule : kBundleRules) {
        // Narrow prefixes must stand before wide ones in the table: "Anim2D/Poster/" gives 3 only
        // because it comes before "Anim2D/", which would give 2.
        if (path.starts_with(rule.prefix)) return rule.segments;
    }
    // Without a rule, a template is a bundle of its own, and other resources share the one of
    // their folder.
    return extension == ".blueprint" ? BundleRule::kWholePath : BundleRule::kFolder;
}

void GetChildren(const Object& object, std::map<std::string, std::vector<SceneObject>>& map,
                 const std::string& prefix) {
    for (const Ref<Object>& child : object.Children()) {
        const std::string path = prefix + "/" + child->Name();
        // Siblings may share a name and so a path, which is why each path holds a list.
        map[path].push_back(child);
        GetChildren(*child, map, path);
    }
}

template <class T>
std::vector<T> ParseList(std::string_view data) {
    std::vector<T> numbers;
    // An empty text means no numbers, and returning here keeps it from being parsed as one.
    if (data.empty()) return numbers;
    for (const std::string& piece : Split(data, ':')) numbers.push_back(Parse<T>(piece));
    return numbers;
}

}  // namespace

std::shared_ptr<Template> LoadTemplate(std::string_view path) { return ResourcesLoad<Template>(path); }
AtlasPtr LoadAtlas(std::string_view path) { return Atlas::Load(path); }
TexturePtr LoadTexture(std::string_view path) { return Texture::Load(path); }
Sprite LoadSprite(std::string_view path) { return Sprite::Load(path); }
std::optional<Material> LoadMaterial(std::string_view path) { return Material::Load(path); }
std::shared_ptr<ScreenEffectProfile> LoadScreenEffectProfile(std::string_view path) {
    return ScreenEffectProfile::Load(path);
}

void UnLoadResource(std::string_view path, std::string_view extension) { Resources::Unload(path, extension); }
void UnLoadTexture(std::string_view path) { UnLoadResource(path, ".png"); }
void ClearObjectPool() { Resources::UnloadUnused(); }
void AllUnload() { Resources::ClearCache(); }

std::string GetAssetBundleName(std::string_view path, std::string_view extension) {
    const int wanted = BundleSegments(path, extension);
    std::vector<std::string> segments = Split(path, '/');
    // Drops the file name: "Image/Mat/a" gives "Image/Mat".
    if (wanted == BundleRule::kFolder) segments.pop_back();
    // Only shortens: "FBX/Card/Texture/a" with 2 gives "FBX/Card". Without the size test, resize
    // would pad a shorter path with empty segments.
    if (wanted > 0 && std::ssize(segments) > wanted) segments.resize(wanted);
    return Join(segments, "/");
}

SceneObject CreateTemplate(std::string_view name, Ref<Object> parent, std::string_view path) {
    // Joined without a separator, so `path` must bring its own final slash.
    const std::shared_ptr<Template> source = LoadTemplate(std::string(path).append(name));
    return source ? source->Instantiate(parent) : nullptr;
}

SceneObject CreateTemplate(std::string_view name, const Vec3& offset, Ref<Object> parent, std::string_view path) {
    const SceneObject instance = CreateTemplate(name, parent, path);
    // The offset is added to the position authored in the template and does not replace it. A
    // missing template gives null, which is passed on.
    if (instance) instance.SetLocalPosition(instance.GetLocalPosition() + offset);
    return instance;
}

bool IsSuperRetina() { return Screen::Height() >= 2 * Screen::Width(); }

// Each axis has its own factor: a screen of 720 x 960 gives (2, 2), one of 1080 x 1920 about
// (1.33, 1).
Vec2 GetDisplayRate() { return Vec2(Screen::kDefaultWidth, Screen::kDefaultHeight) / Screen::Size(); }

std::map<std::string, std::vector<SceneObject>> GetAllChildren(const Object& object) {
    std::map<std::string, std::vector<SceneObject>> map;
    GetChildren(object, map, "");
    return map;
}

std::vector<uint32_t> StringToList(std::string_view data) { return ParseList<uint32_t>(data); }

std::vector<int> StringToArray(std::string_view data) { return ParseList<int>(data); }

std::string StringAutoNewLine(std::string_view data, int length, bool periodIndention) {
    // Works on whole code points, so that no character is split.
    const std::u32string points = ToUtf32(data);
    std::u32string wrapped;
    int column = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        wrapped += points[i];
        // A lone "#" at the end compares unequal, so the step to the "n" below stays inside the
        // text.
        const bool isMark = points.compare(i, 2, U"#n") == 0;
        if (isMark) wrapped += points[++i];
        // A line break already in the text, in either form, starts the count anew.
        if (isMark || points[i] == U'\n') {
            column = 0;
            continue;
        }
        // A surrogate pair counts twice but is never cut in two.
        const int before = std::exchange(column, column + (points[i] > 0xffff ? 2 : 1));
        // Breaks after the character that reaches `length`: "abcdef" with 4 becomes "abcd", a
        // break, "ef". A pair may overshoot by one. A full stop at that very place still gives a
        // single break. With a length of 0 or less, only full stops break lines.
        if ((before < length && column >= length) || (periodIndention && points[i] == U'。')) {
            wrapped += U'\n';
            column = 0;
        }
    }
    return ToUtf8(wrapped);
}

std::string FormatSize(int64_t size, int rounding, bool withUnitBuf) {
    // Largest unit first, as the first one that fits is used. Sizes below 1024 fall through to
    // plain bytes.
    constexpr std::pair<int64_t, const char*> kUnits[] = {{1 << 20, " MB"}, {1 << 10, " KB"}};
    for (const auto& [factor, unit] : kUnits) {
        if (size < factor) continue;
        const double scale = std::pow(10.0, rounding);
        // Rounds to `rounding` decimals: 1300 bytes with 1 is 1.27 KB, scaled to 12.7, rounded to
        // 13, giving 1.3. The unit is chosen before rounding, so 1048575 bytes with 0 decimals
        // come out as 1024 KB.
        const double value = std::nearbyint(static_cast<double>(size) / factor * scale) / scale;
        return fmt::format("{}{}", value, withUnitBuf ? unit : "");
    }
    return fmt::format("{}{}", size, withUnitBuf ? " B" : "");
}

void OpenBrowserToServer(std::string_view url) {
    // Only spaces are escaped here. `url` follows "/webview" directly, so it must begin with its
    // own slash.
    Device::OpenUrl("https://" + CommonDefine::GetServerDomain() + "/webview" + ReplaceAll(url, " ", "%20"));
}

// Counts in units of 2^20 bytes, like the " MB" of FormatSize.
int GetAvailableStorageMB() { return static_cast<int>(Storage::AvailableMiB()); }

}  // namespace veltrune::GameUtils
