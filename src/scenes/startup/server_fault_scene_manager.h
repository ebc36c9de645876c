#pragma once

#include <functional>
#include <string>

#include "framework/scene/scene_base.h"

namespace veltrune {

/// Why the built-in server would not start, and what can be done about it.
struct ServerFault {
    /// The server's own line.
    std::string cause;
    /// Makes the damaged keys anew and starts the server again, for the client to join it; empty when the keys are
    /// not at fault. Throws with a line fit to show.
    std::function<void()> renewKeys;
};

/// Says why the game cannot start, in place of the logos, and offers the way on: new keys, or to quit.
class ServerFaultSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "ServerFaultScene";

    /// The scene tells this fault when it opens; returns its name, to start the client in.
    static std::string Prepare(ServerFault fault);
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override;

private:
    void Tell();
    void RenewKeys();
};

}  // namespace veltrune
