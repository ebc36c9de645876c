#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/registration.h"

namespace veltrune {

/// What a loader is given.
struct ResourceFile {
    /// Without extension.
    std::string path;
    std::string bytes;
};

/// Typed assets by path ("Image/Icon/coin", no extension): from a downloaded bundle if one has it, else from the
/// package. An asset is shared by all who load it. Main thread only.
class Resources {
public:
    /// Gives the bytes of `path` + `extension` (the loader's) if a bundle holds them.
    using BundleSource = std::function<std::optional<std::string>(std::string_view path, std::string_view extension)>;

    struct Loader {
        /// With its dot.
        std::string extension;
        /// May throw; the failure is logged and the load gives null.
        std::function<std::shared_ptr<void>(const ResourceFile&)> decode;
        /// For a type whose packaged assets are not a file each: finds one by path, in place of reading that file.
        std::function<std::shared_ptr<void>(std::string_view path)> findPackaged = nullptr;
    };

    /// Null, silently, when it exists nowhere.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Load(typeid(T), path));
    }
    /// Like Load, but a missing asset is logged as an error.
    template <class T>
    static std::shared_ptr<T> Require(std::string_view path) {
        return std::static_pointer_cast<T>(Require(typeid(T), path));
    }
    /// Makes an asset from bytes at hand; it is not shared.
    template <class T>
    static std::shared_ptr<T> Decode(const ResourceFile& file) {
        return std::static_pointer_cast<T>(Decode(typeid(T), file));
    }

    /// The bytes of `path` + `extension`, from a bundle or the package.
    static std::optional<std::string> ReadBytes(std::string_view path, std::string_view extension);
    /// Where a packaged file or folder ("Sound/bgm.bank") is. Nothing when it is missing or would leave the package.
    static std::optional<std::filesystem::path> PackagedPath(std::string_view file);

    /// Adds a read-only folder to the package; later ones are searched first.
    static void Mount(std::filesystem::path folder);
    static void SetBundleSource(BundleSource source);
    static void AddLoader(std::type_index type, Loader loader);

    /// Forgets `path` among the assets whose loaders read `extension`; those still held stay valid.
    static void Unload(std::string_view path, std::string_view extension);
    /// Frees the assets that nobody holds.
    static void UnloadUnused();
    /// Forgets every asset, so that the next loads read anew; those still held stay valid.
    static void ClearCache();

private:
    friend class Runtime;
    static std::shared_ptr<void> Load(std::type_index type, std::string_view path);
    static std::shared_ptr<void> Require(std::type_index type, std::string_view path);
    static std::shared_ptr<void> Decode(std::type_index type, const ResourceFile& file);
    static void Reset();
};

/// The assets kept by path ("Type path"), each with how many hold it besides the cache.
std::vector<std::pair<std::string, long>> CachedAssets();

}  // namespace veltrune

/// `VELTRUNE_RESOURCE(Texture, ".png", DecodeTexture);` with `std::shared_ptr<Texture> DecodeTexture(const
/// ResourceFile&)`. A further function is the loader's `findPackaged`.
#define VELTRUNE_RESOURCE(Type, extension, ...) \
    VELTRUNE_AT_LOAD(::veltrune::Resources::AddLoader(typeid(Type), {extension, __VA_ARGS__}))
