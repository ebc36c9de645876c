/*
 * Finds typed assets through a cache keyed by type and path, and fills it from the bundle source
 * or, failing that, from the mounted folders. Load picks the loader registered for the type, gets
 * the bytes and passes them to Decode. Folders, bundle source and cache sit in one state that
 * Reset replaces whole, while loaders and unload steps live apart from it and outlast a Reset.
 * Nothing here takes a lock.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <map>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/core/guard.h"
#include "engine/core/type_name.h"
#include "engine/resources/unload_hooks.h"
#include "engine/storage/files.h"

namespace veltrune {
namespace {

using Asset = std::shared_ptr<void>;

struct State {
    std::vector<std::filesystem::path> folders;
    Resources::BundleSource bundles;
    std::map<std::type_index, std::map<std::string, Asset, std::less<>>> cache;
};

State state;

// A function-local static is built on the first call, so steps can be added during static
// initialization whatever the order of the source files. Loaders() works the same way.
std::vector<std::function<std::size_t()>>& UnloadSteps() {
    static std::vector<std::function<std::size_t()>> steps;
    return steps;
}

std::map<std::type_index, Resources::Loader>& Loaders() {
    static std::map<std::type_index, Resources::Loader> loaders;
    return loaders;
}

const Resources::Loader& LoaderOf(std::type_index type) {
    const auto loader = Loaders().find(type);
    if (loader == Loaders().end()) throw std::logic_error("no resource loader for " + TypeName(type));
    return loader->second;
}

/// Paths are often built from what a server sent.
bool StaysInside(std::string_view path) {
    // An absolute path must be refused because joining it to a folder would discard the folder,
    // and a NUL would cut the name short in system calls. Only a whole ".." segment counts:
    // "a/../b" is refused, "a..b" is not.
    return !path.starts_with('/') && path.find('\0') == path.npos && std::ranges::count(Split(path, '/'), "..") == 0;
}

std::optional<std::string> ReadBundled(std::string_view path, std::string_view extension) {
    return state.bundles && StaysInside(path) ? state.bundles(path, extension) : std::nullopt;
}

std::optional<std::string> ReadPackaged(std::string_view path, std::string_view extension) {
    const auto file = Resources::PackagedPath(std::string(path).append(extension));
    // One that is there but cannot be read now, as when every descriptor is taken, says so rather than go missing.
    return file ? files::ReadIfPresent(*file) : std::nullopt;
}

}  // namespace

Asset Resources::Load(std::type_index type, std::string_view path) {
    const auto& loaded = state.cache[type];
    if (const auto cached = loaded.find(path); cached != loaded.end()) return cached->second;

    const Loader& loader = LoaderOf(type);
    const auto decode = [&](std::optional<std::string> bytes) {
        return bytes ? Decode(type, {std::string(path), std::move(*bytes)}) : nullptr;
    };
    // Bundled bytes that fail to decode also give null, so the packaged asset then stands in for
    // them.
    Asset asset = decode(ReadBundled(path, loader.extension));
    if (!asset) asset = loader.findPackaged ? loader.findPackaged(path) : decode(ReadPackaged(path, loader.extension));
    // Null is not cached, so a missing asset is searched for again on the next load.
    if (asset) state.cache[type].emplace(path, asset);
    return asset;
}

Asset Resources::Require(std::type_index type, std::string_view path) {
    Asset asset = Load(type, path);
    if (!asset) Log::Error("There is no {} \"{}\"", TypeName(type), path);
    return asset;
}

Asset Resources::Decode(std::type_index type, const ResourceFile& file) {
    const Loader& loader = LoaderOf(type);
    Asset asset;
    // When the decoder throws, the assignment never happens and the asset stays null.
    RunGuarded("Loading " + file.path + loader.extension, [&] { asset = loader.decode(file); });
    return asset;
}

std::optional<std::string> Resources::ReadBytes(std::string_view path, std::string_view extension) {
    if (auto bytes = ReadBundled(path, extension)) return bytes;
    return ReadPackaged(path, extension);
}

std::optional<std::filesystem::path> Resources::PackagedPath(std::string_view file) {
    if (!StaysInside(file)) return std::nullopt;
    // Walks from the newest mount to the oldest: with A mounted before B, a file present in both
    // is taken from B.
    for (const std::filesystem::path& folder : state.folders | std::views::reverse) {
        // With an error code, a folder that cannot be examined counts as not having the file
        // instead of throwing.
        std::error_code ignored;
        if (std::filesystem::exists(folder / file, ignored)) return folder / file;
    }
    return std::nullopt;
}

void Resources::Mount(std::filesystem::path folder) { state.folders.push_back(std::move(folder)); }

void Resources::SetBundleSource(BundleSource source) { state.bundles = std::move(source); }

void Resources::AddLoader(std::type_index type, Loader loader) { Loaders().insert_or_assign(type, std::move(loader)); }

void Resources::Unload(std::string_view path, std::string_view extension) {
    // Several types may read the same extension, so the path is dropped from the cache of each.
    for (auto& [type, loaded] : state.cache) {
        const auto loader = Loaders().find(type);
        if (loader == Loaders().end() || loader->second.extension != extension) continue;
        if (const auto cached = loaded.find(path); cached != loaded.end()) loaded.erase(cached);
    }
}

void Resources::UnloadUnused() {
    // Freeing one asset may leave those that it used unheld.
    for (std::size_t freed = 1; freed > 0;) {
        freed = 0;
        for (auto& [type, loaded] : state.cache) {
            // A count of 1 is the cache's own hold. If A holds B and B is visited first, the first
            // pass frees A, the second finds B down to 1 and frees it, and the third frees nothing
            // and ends the loop.
            freed += std::erase_if(loaded, [](const auto& entry) { return entry.second.use_count() == 1; });
        }
        // Drops made by the steps count as well, since each may have released an asset and so
        // calls for another pass.
        for (const auto& step : UnloadSteps()) freed += step();
    }
}

void AddUnloadStep(std::function<std::size_t()> step) { UnloadSteps().push_back(std::move(step)); }

void Resources::ClearCache() { state.cache.clear(); }

// Unlike ClearCache, this also forgets the mounted folders and the bundle source, so a later load
// finds nothing in them until they are set again.
void Resources::Reset() { state = {}; }

std::vector<std::pair<std::string, long>> CachedAssets() {
    std::vector<std::pair<std::string, long>> assets;
    for (const auto& [type, loaded] : state.cache) {
        for (const auto& [path, asset] : loaded) {
            // The cache's own hold is taken off; iterating by reference adds none.
            assets.emplace_back(TypeName(type) + " " + path, asset.use_count() - 1);
        }
    }
    return assets;
}

}  // namespace veltrune
