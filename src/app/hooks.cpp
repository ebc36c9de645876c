/*
 * Connects the foundation's hook table to the screens, the online services and the built-in
 * server. InstallHooks fills the table with small functions that look up their target when called,
 * so a hook may be installed before the scene or server it needs exists. The account functions and
 * the server's write-back go through PlayedServer and do nothing while the game plays on another
 * server. Exceptions from the account calls are logged and end here, so a caller gets an empty
 * result instead.
 */
#include "app/hooks.h"

#include "app/embedded_server.h"
#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "engine/base/log.h"
#include "engine/storage/storage.h"
#include "framework/game_hooks.h"
#include "net/common_define.h"
#include "online/presence/socket_io_service.h"
#include "online/versus_manager.h"
#include "scenes/cards/reward/items_excess_popup.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/profile/profile_popup.h"
#include "scenes/startup/logo_scene_manager.h"
#include "scenes/startup/title_scene_manager.h"
#include "scenes/startup/transfer_popups.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

/// The built-in server, while the game plays on it and not on another.
server::LocalServer* PlayedServer() {
    // A built-in server may run while the client is joined to another; comparing public keys tells
    // the two cases apart. CommonDefine holds the profile that the client was last configured
    // with, so the answer can change after Client::Join.
    server::LocalServer* server = EmbeddedServer::Running();
    return server && server->Profile().publicKey == CommonDefine::Profile().publicKey ? server : nullptr;
}

std::optional<KeptAccount> FindKeptAccount() {
    server::LocalServer* server = PlayedServer();
    // An empty result may mean another server, no kept account or a failed look-up; of these, the
    // failure alone is logged.
    if (!server) return std::nullopt;
    try {
        const auto kept = server->FindKeptAccount(Storage::DeviceId());
        if (kept) return KeptAccount{kept->name, kept->playerId};
    } catch (const std::exception& error) {
        Log::Warning("The account kept for this installation cannot be looked up: {}", error.what());
    }
    return std::nullopt;
}

Json TakeBackKeptAccount() {
    server::LocalServer* server = PlayedServer();
    if (!server) return {};
    try {
        // With no identity to take back, control falls through to the empty Json at the end, the
        // same answer as after an error.
        if (const auto identity = server->TakeBackAccount(Storage::DeviceId())) return identity->ToJson();
    } catch (const std::exception& error) {
        Log::Warning("The account kept for this installation cannot be taken back: {}", error.what());
    }
    return {};
}

void KeepInstallationAccount(uint32_t ownId) {
    server::LocalServer* server = PlayedServer();
    if (!server) return;
    try {
        server->KeepInstallation(Storage::DeviceId(), ownId);
    } catch (const std::exception& error) {
        // The account plays on all the same; only a later loss of its identity would not be offered it back.
        Log::Warning("The account cannot be kept for this installation: {}", error.what());
    }
}

}  // namespace

void InstallHooks() {
    GameHooks& hooks = Hooks();
    hooks.goToTitle = [](bool force) {
        force ? TitleSceneManager::ForceReplaceScene() : TitleSceneManager::ReplaceScene();
    };
    hooks.disconnectRealtime = [] { VersusManager::Instance().RealtimeDisconnect(); };
    hooks.goToLogo = [](bool force) {
        force ? LogoSceneManager::ForceReplaceScene() : LogoSceneManager::ReplaceScene();
    };
    hooks.openFirstVisitHelp = [](SceneBase& scene) {
        TutorialManager::Instance().OpenTutorialDescriptionFirstTime(scene);
    };
    hooks.openTransferCheck = [](std::string playerId, std::string password, std::string name, std::string rank) {
        TransferCheckPopup::Create(playerId, password, name, rank)->Open();
    };
    hooks.openTransferEnd = [] { TransferEndPopup::Create()->Open(); };
    hooks.askAboutUnknownDevice = [] {
        // The title may have been left by the time the question comes; then nothing is asked.
        if (const Ref<TitleSceneManager> title = TitleSceneManager::Current()) title->AskAboutUnknownDevice();
    };
    hooks.writeBackDataFolder = [] {
        Storage::WriteBack();
        // The client's own storage is written in any case, the server's data just when that server
        // is the one being played on.
        if (server::LocalServer* server = PlayedServer()) server->WriteBack();
    };
    hooks.findKeptAccount = FindKeptAccount;
    hooks.takeBackKeptAccount = TakeBackKeptAccount;
    hooks.keepInstallationAccount = KeepInstallationAccount;
    hooks.goToHome = [](FooterKind tab) { HomeSceneManager::ReplaceScene(tab, HomeSceneBattleUI::ViewKind::kMain); };
    // The return type is spelled out because `popup` is a Ref<ProfilePopup>, while the hook hands
    // out the base type.
    hooks.createProfilePopup = [](Action onNameChanged) -> Ref<PopupBase> {
        const Ref<ProfilePopup> popup = ProfilePopup::Create();
        popup->SetNameChangeCallback(std::move(onNameChanged));
        return popup;
    };
    hooks.closeProfilePopup = [](PopupBase& profile, Action onClosed) {
        // Gets from the base type back to the ProfilePopup that createProfilePopup made, so a
        // popup without that component must not be passed.
        profile.GetComponent<ProfilePopup>()->AllClose(std::move(onClosed));
    };
    // The cast selects the Create with this signature, which the bare name would not settle.
    hooks.openItemsExcess = static_cast<void (*)(const Json&, Action, bool)>(&ItemsExcessPopup::Create);
    hooks.connectPresence = [] { SocketIoServiceLocator::GetService().Connect(); };
    hooks.deleteBattleSnapshot = [] { BattleSnapshotManager::Instance().DeleteSnapshot(); };
    hooks.isBattleResultShown = [] {
        const Ref<BattleSceneManager> battle = BattleSceneManager::Current();
        // The last battle's phase outlives its scene. The server's verdict ends the battle as a result does.
        return battle &&
               (BattleManager::Instance().IsSceneState(BattleManager::SceneState::kResult) || battle->IsGivenUp());
    };
}

}  // namespace veltrune
