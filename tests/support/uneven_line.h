#pragma once

#include <chrono>
#include <string>

namespace veltrune {

/// How a client's line brings its first bytes to the server.
struct UnevenLine {
    /// The silence after the connection is made, before the client's hello.
    std::chrono::milliseconds silence{};
    /// When not zero, the hello comes in two pieces, this far apart.
    std::chrono::milliseconds helloGap{};
};

/// A call of the server's clock on 127.0.0.1 over such a line: empty when it was answered, else the step where it
/// failed, and why.
std::string CallOverUnevenLine(int port, UnevenLine line);

/// A client's whole first handshake record, as a crowd may send it again and again without going on.
std::string ReadyMadeHello();

}  // namespace veltrune
