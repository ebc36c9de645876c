// Frames of the presence channel, as the client reads them: the polling handshake, and the message frames and their
// events, which the server reads the same way. The whole input is read as one frame; then each of its lines reaches
// the client's transport and its event handlers as a frame of a WebSocket that a stand-in holds. A line that is a
// single control byte opens, fails or closes that socket instead, so reconnections mix with the frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/presence/socket_io_client.h"
#include "online/presence/socket_io_protocol.h"

using namespace veltrune;

namespace {

/// The socket under the transport; the records raise its events on the fuzzer's thread.
struct Socket : SocketIo::PlatformWebSocket {
    explicit Socket(Events events) : events(std::move(events)) {}
    void Connect() override {}
    void Send(const std::string& text) override { sent += text.size(); }
    void Close() override {}

    Events events;
    size_t sent = 0;
};

Socket* current = nullptr;

std::unique_ptr<SocketIo::PlatformWebSocket> Open(const std::string&, SocketIo::PlatformWebSocket::Events events) {
    auto socket = std::make_unique<Socket>(std::move(events));
    current = socket.get();
    return socket;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    {
        const std::string text(input);
        (void)SocketIo::HandshakeParser(text).Parse();
        if (const std::optional<SocketIo::Frame> frame = SocketIo::Frame::Read(text)) {
            (void)SocketIo::Event::Read(frame->rest);
        }
    }

    // The handlers are those of the presence service: it answers a connection with an event of its own, and shows the
    // text of an invitation.
    current = nullptr;
    SocketIo::Client client(Open);
    size_t shown = 0;
    client.OnConnected.Add([&client] { client.Emit("online", {Json{{"socket_id", client.SocketId()}}}); });
    client.On("invite for private battle", [&shown](const Json& argument) {
        if (!argument.is_null()) shown += TextOf(argument).size();
    });
    client.Transport().Connect("wss://host/socket.io/");
    if (current) Call(current->events.onOpen);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string line(input.substr(0, end));
        input.remove_prefix(end == input.npos ? input.size() : end + 1);
        if (!current) break;
        if (line == "\x01") {
            Call(current->events.onError, std::string("failed"));
        } else if (line == "\x02") {
            Call(current->events.onClose);
            client.Transport().Connect("wss://host/socket.io/");
            Call(current->events.onOpen);
        } else if (line == "\x03") {
            Call(current->events.onMessage, true, std::string("42[\"x\"]"));
        } else {
            Call(current->events.onMessage, false, line);
        }
    }
    client.Dispose();
    return 0;
}
