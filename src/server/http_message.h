#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace veltrune::server {

struct HttpRequest {
    bool isPost = false;
    std::string host;
    /// The path and the query.
    std::string target;
    std::string userAgent;
    std::string contentType;
    std::string body;
    /// The caller's IP address; empty for a call from within the server's own process.
    std::string address;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    /// Nothing is sent, and the connection stays open until the client gives up.
    bool isWithheld = false;
    /// The connection is reset: at once, or once the head and half the body have gone.
    bool isReset = false;
    bool isCutShort = false;
    /// Sends the head at once and then `trickleStep` bytes of the body each time this has passed.
    std::optional<std::chrono::milliseconds> tricklePace = {};
    size_t trickleStep = 1;
    /// Work that takes long and needs none of the server's state: the reply is not made yet. The listener does it, and
    /// then answers with what `then` gives, on threads of its own, not those that serve the connections.
    std::function<void()> slowWork = {};
    std::function<HttpReply()> then = {};
};

}  // namespace veltrune::server
