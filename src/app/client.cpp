/*
 * Brings the game up in one fixed order and takes it down in another. Storage is opened first,
 * then come the server's settings and the transport, then the runtime, and the hooks and the start
 * scene come last. The constructor's failure paths and the destructor share ShutDown, which may
 * therefore run on a client that has loaded no scene. Join changes the server's settings later
 * without touching the runtime.
 */
#include "app/client.h"

#include <stdexcept>

#include "app/hooks.h"
#include "data/data_manager.h"
#include "debug/debug_options.h"
#include "debug/debug_scenes.h"
#include "engine/resources/resources.h"
#include "engine/scene/scenes.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "framework/game_utils.h"
#include "framework/server_clock.h"
#include "framework/singleton.h"
#include "net/asset_bundle_manager.h"
#include "net/common_define.h"
#include "net/thread_manager.h"

namespace veltrune {
namespace {

std::optional<std::string> ReadFromBundle(std::string_view path, std::string_view extension) {
    return AssetBundleManager::Instance().LoadAsset(GameUtils::GetAssetBundleName(path, extension),
                                                    std::string(path).append(extension));
}

}  // namespace

Client::Client(const ClientOptions& options) {
    Storage::Open(options.dataFolder, Storage::ContentPath() + "/package", options.hold);
    CommonDefine::Configure(options.profile, options.isDebug);
    https::Configure({options.profile.rootCertificate, options.timeout});
    std::vector<std::filesystem::path> folders = options.extraResourceFolders;
    folders.emplace(folders.begin(), Storage::PackagePath() + "/resources");
    _runtime.emplace(RuntimeOptions{.packageFolders = folders, .host = options.host, .seed = options.seed});

    InstallHooks();
    if (options.isDebug) DebugOptions::Install();
    Resources::SetBundleSource(ReadFromBundle);
    QuorvantLocalizeTools::TimeUtils::OnLoadRuntimeInitialize();

    if (options.scene.empty()) return;
    if (!Scenes::Exists(options.scene)) {
        // A constructor that throws never has its destructor run, so what was set up above must be
        // taken down by hand before the throw.
        ShutDown();
        throw std::runtime_error("there is no scene named " + options.scene);
    }
    if (!options.isDebug && DebugScenes::IsDebugScene(options.scene)) {
        ShutDown();
        throw std::runtime_error("the scene " + options.scene + " is one of the debug tools: add --debug");
    }
    // The debug scenes count on the player's tables, which the way through the title would have loaded; the scene's
    // layout waits for them.
    if (DebugScenes::IsDebugScene(options.scene)) DataManager::Instance().RegistConfRequest();
    Scenes::Load(options.scene);
}

Client::~Client() { ShutDown(); }

void Client::Join(const ServerProfile& profile) {
    CommonDefine::Configure(profile, CommonDefine::IsDebug());
    // Starting from the current settings keeps the timeout chosen at start; a fresh Settings would
    // lose it.
    https::Settings settings = https::CurrentSettings();
    settings.rootCertificate = profile.rootCertificate;
    https::Configure(std::move(settings));
}

void Client::ShutDown() {
    // Workers read the scene, so they go before it; and again after it, because quitting may post a request.
    ThreadManager::Instance().StopAll();
    _runtime.reset();
    ThreadManager::Instance().StopAll();
    // Last, because the end of the runtime and the StopAll calls still reach objects through
    // Instance().
    Singletons::DestroyAll();
}

}  // namespace veltrune
