#include "server/socket_peer.h"

#include <stdexcept>
#include <unordered_map>

namespace veltrune::server {
namespace {

std::unordered_map<std::string, SocketRoute>& Table() {
    static std::unordered_map<std::string, SocketRoute> table;
    return table;
}

}  // namespace

SocketRoutes::SocketRoutes(std::initializer_list<SocketRoute> routes) {
    for (const SocketRoute& route : routes) {
        if (!Table().emplace(route.path, route).second)
            throw std::logic_error(std::string("two sockets at ") + route.path);
    }
}

const SocketRoute* SocketRoutes::Find(const std::string& path) {
    const auto found = Table().find(path);
    return found == Table().end() ? nullptr : &found->second;
}

}  // namespace veltrune::server
