#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "framework/widget/footer_kind.h"

namespace veltrune {

class PopupBase;
class SceneBase;

/// An account that the built-in server keeps for this installation of the game.
struct KeptAccount {
    std::string name;
    std::string playerId;
};

/// All that the foundation asks of the screens and of battles, which it does not know.
/// src/app/hooks.cpp fills the table; an entry that is left alone does nothing.
struct GameHooks {
    /// With `force`, also while another scene change runs.
    std::function<void(bool force)> goToTitle = [](bool) {};
    std::function<void(bool force)> goToLogo = [](bool) {};
    std::function<void(FooterKind tab)> goToHome = [](FooterKind) {};

    std::function<void(SceneBase& scene)> openFirstVisitHelp = [](SceneBase&) {};
    std::function<Ref<PopupBase>(Action onNameChanged)> createProfilePopup = [](Action) { return nullptr; };
    /// Closes the profile together with whatever it has opened.
    std::function<void(PopupBase& profile, Action onClosed)> closeProfilePopup = [](PopupBase&, Action) {};
    std::function<void(const Json& excess, Action onEnd, bool isPresent)> openItemsExcess =
        [](const Json&, Action onEnd, bool) { Call(onEnd); };
    std::function<void(std::string playerId, std::string password, std::string name, std::string rank)>
        openTransferCheck = [](std::string, std::string, std::string, std::string) {};
    Action openTransferEnd = [] {};
    /// On the title, in place of the error message, when the server no longer knows this device.
    Action askAboutUnknownDevice = [] {};
    /// The account that the built-in server keeps for this installation, once the device has lost what named it.
    /// Nothing while the game plays on another server, or when the built-in one keeps none.
    std::function<std::optional<KeptAccount>()> findKeptAccount = [] { return std::nullopt; };
    /// Gives that account back to the device with a new password, as a transfer's reply; null when it cannot.
    std::function<Json()> takeBackKeptAccount = [] { return Json(); };
    /// The player has logged in: the built-in server, when the game plays on it, keeps that account for this
    /// installation.
    std::function<void(uint32_t ownId)> keepInstallationAccount = [](uint32_t) {};
    /// Writes back what the game holds of the data folder, and of the built-in server's, once the folder has gone
    /// while the game ran. Throws when it cannot.
    Action writeBackDataFolder = [] {};

    /// A battle's end is on screen, its result or the server's verdict: the battle's messages are over.
    std::function<bool()> isBattleResultShown = [] { return false; };
    Action deleteBattleSnapshot = [] {};
    Action connectPresence = [] {};
    Action disconnectRealtime = [] {};
};

GameHooks& Hooks();

}  // namespace veltrune
