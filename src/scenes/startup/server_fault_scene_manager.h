#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "framework/scene/scene_base.h"

namespace veltrune {

/// Why the built-in server would not start, or the game may not use its folder, and what can be done about it.
struct ServerFault {
    /// The server's own line.
    std::string cause;
    /// What the system said of the file that failed, if anything: a full disk or a folder that refuses writes is
    /// for the player to mend, and then to try again; a folder in use is another copy's.
    std::error_code error;
    /// Starts the server again, for the client to join it: what stopped it this time, or nothing once it runs.
    using Start = std::function<std::optional<ServerFault>()>;
    Start restart;
    /// Which of the server's files cannot be read for what it holds, and where it goes when it is made anew.
    enum class Damaged { kNone, kKeys, kDatabase } damaged = Damaged::kNone;
    std::filesystem::path aside;
    /// Sets the damaged file aside, makes it anew and starts the server again, as `restart`; empty when no file is.
    Start renew;
    /// The data folder when it could not be made, else empty; and the setting that named it.
    std::filesystem::path unmadeFolder;
    std::string folderSetting;
};

/// Says why the game cannot start, in place of the logos, and offers the way on: a damaged file made anew, another try
/// once the disk or the folder is mended, or to quit.
class ServerFaultSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "ServerFaultScene";

    /// The scene tells this fault when it opens; returns its name, to start the client in.
    static std::string Prepare(ServerFault fault);
    std::string GetSceneName() const override { return kSceneName; }

protected:
    bool UsesDataFolder() const override { return false; }
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;

private:
    void Tell();
    /// Shows the text with a button that runs `start`, which leads to the logos; closing it quits.
    void Offer(const std::string& text, const std::string& label, const ServerFault::Start& start);
    void Restart(const ServerFault::Start& start);
};

}  // namespace veltrune
