#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/json.h"
#include "engine/base/text.h"

/// The presence channel's frames, as both ends read and write them: Socket.IO packets inside Engine.IO packets,
/// revision 3, text only. They are read by hand, as they come from outside and may be arbitrarily long.
namespace veltrune::SocketIo {

/// Engine.IO packet types, as the first character of a frame.
enum class PacketTypeId : char { Open = '0', Ping = '2', Pong = '3', Message = '4', Upgrade = '5' };
/// Socket.IO packet types, the character after `Message`.
enum class MessageTypeId : char { Connect = '0', Disconnect = '1', Event = '2' };

/// A Socket.IO packet inside an Engine.IO message frame such as `42/chat,["name",{...}]`.
struct Frame {
    /// The Socket.IO type: the frame's second character.
    char type = 0;
    /// The namespace, empty for the default one.
    std::string nsp;
    /// What follows the namespace and its comma.
    std::string rest;

    /// Nothing when the whole text does not have that shape, a line break in the rest included.
    static std::optional<Frame> Read(std::string_view text);
};

struct Event {
    std::string name;
    /// Null when the array holds the name alone.
    Json argument;

    /// Nothing for a rest that is not a JSON array headed by a name.
    static std::optional<Event> Read(std::string_view rest);
};

/// The text of a message frame: '4', the type and the data.
std::string MessageFrame(MessageTypeId type, std::string_view data);

inline std::optional<Frame> Frame::Read(std::string_view text) {
    const auto isType = [](char c) { return c >= '0' && c <= '6'; };
    if (text.size() < 2 || !isType(text[0]) || !isType(text[1])) return std::nullopt;
    Frame frame{.type = text[1]};
    size_t at = 2;
    if (at < text.size() && text[at] == '/') {
        size_t end = at + 1;
        while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
        frame.nsp = std::string(text.substr(at, end - at));
        at = end;
    }
    if (at < text.size() && text[at] == ',') ++at;
    std::string_view rest = text.substr(at);
    if (rest.ends_with('\n')) rest.remove_suffix(1);
    if (Contains(rest, "\n")) return std::nullopt;
    frame.rest = std::string(rest);
    return frame;
}

inline std::optional<Event> Event::Read(std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    const std::optional<Json> array = ParseJson(rest);
    if (!array || !array->is_array() || array->empty() || !(*array)[0].is_string()) return std::nullopt;
    Event event{.name = (*array)[0].get<std::string>()};
    if (array->size() > 1) event.argument = (*array)[1];
    return event;
}

inline std::string MessageFrame(MessageTypeId type, std::string_view data) {
    std::string frame{static_cast<char>(PacketTypeId::Message), static_cast<char>(type)};
    frame += data;
    return frame;
}

}  // namespace veltrune::SocketIo
