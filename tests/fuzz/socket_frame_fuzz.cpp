// A frame of the presence channel, as the client reads it: the polling handshake, and the message frames and their
// events, which the server reads the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/presence/socket_io_protocol.h"

using namespace veltrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)SocketIo::HandshakeParser(text).Parse();
    if (const std::optional<SocketIo::Frame> frame = SocketIo::Frame::Read(text)) {
        (void)SocketIo::Event::Read(frame->rest);
    }
    return 0;
}
