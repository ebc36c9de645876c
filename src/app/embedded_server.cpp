#include "app/embedded_server.h"

#include <fmt/format.h>

#include "scenes/startup/server_fault_scene_manager.h"

namespace veltrune {

EmbeddedServer::EmbeddedServer(server::ServerOptions options, std::function<void(server::LocalServer&)> onStart)
    : _options(std::move(options)), _onStart(std::move(onStart)) {}

server::LocalServer& EmbeddedServer::Start() {
    if (_server) return *_server;
    _server.emplace(_options);
    if (_onStart) _onStart(*_server);
    return *_server;
}

void EmbeddedServer::Prepare(ClientOptions& client) {
    try {
        client.profile = Start().Profile();
        return;
    } catch (const server::UnreadableKeys& error) {
        fmt::print(stderr, "veltrune: {}\n", error.what());
        client.scene = ServerFaultSceneManager::Prepare({.cause = error.what(), .renewKeys = [this, error] {
                                                             error.SetAside();
                                                             Client::Join(Start().Profile());
                                                         }});
    } catch (const std::exception& error) {
        fmt::print(stderr, "veltrune: {}\n", error.what());
        client.scene = ServerFaultSceneManager::Prepare({.cause = error.what()});
    }
    // The client needs a server to be configured for; none answers until the keys are made anew.
    client.profile = {};
}

}  // namespace veltrune
