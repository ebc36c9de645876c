/*
 * Checks the Socket.IO code without a network, first its readers and address builder on plain
 * strings, then a whole Client over a fake socket. The client gets that socket from the factory
 * passed to its constructor; what it sends lands in the fixture's list, and the test answers by
 * calling the events the client handed over. Everything runs synchronously, so results are checked
 * right after the call that causes them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "online/presence/socket_io_client.h"
#include "online/presence/socket_io_protocol.h"

namespace veltrune::SocketIo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SocketIoHandshakeTest, ReadsOnlyTheOpenRecord) {
    // No sid means that the reply must be refused; the ping interval is compared only for accepted
    // replies.
    struct Case {
        std::string reply;
        std::optional<std::string> sid;
        int32_t pingInterval = 0;
    };
    const std::string open = R"(0{"sid":"abc","upgrades":["websocket"],"pingInterval":25000,"pingTimeout":60000})";
    // A reply is a length, a colon and a record of that many characters, whose leading 0 marks it
    // as the open record. The length is taken at its word: 12 ends the last record just after abc,
    // inside the JSON, and the reply is refused.
    const std::vector<Case> cases{
        {std::to_string(open.size()) + ":" + open, "abc", 25000},
        // A queued namespace connect after the open record is not read.
        {std::to_string(open.size()) + ":" + open + "2:40", "abc", 25000},
        {R"(44:0{"upgrades":[],"pingInterval":25000,"x":1})", std::nullopt},
        {R"(33:0{"sid":"","pingInterval":25000})", std::nullopt},
        {"1:0", std::nullopt},
        {"", std::nullopt},
        {":0{}", std::nullopt},
        {"2:40", std::nullopt},
        // A length beyond the reply, or one too long to be a number, must not read past the end.
        {R"(900:0{"sid":"abc","pingInterval":25000})", std::nullopt},
        {"99999999999999999999:0{}", std::nullopt},
        {R"(xx:0{"sid":"abc","pingInterval":25000})", std::nullopt},
        {R"(12:0{"sid":"abc","pingInterval":25000})", std::nullopt},
    };
    for (const Case& entry : cases) {
        const std::optional<HandshakeParser::Result> result = HandshakeParser(entry.reply).Parse();
        // Stops the test on a mismatch, since the lines below read both optionals.
        ASSERT_EQ(result.has_value(), entry.sid.has_value()) << entry.reply;
        if (!result) continue;
        EXPECT_EQ(result->sid, *entry.sid);
        EXPECT_EQ(result->pingInterval, entry.pingInterval);
    }
}

TEST(SocketIoHandshakeTest, BuildsBothAddressesFromOneBuilder) {
    // The last argument picks the scheme, wss or ws for the socket. The port is written out even
    // when it is the scheme's default, as with 80.
    Uri uri("example.test", 3000, true);
    EXPECT_EQ(uri.BuildHandshakeUri(), "https://example.test:3000/socket.io/?EIO=3&transport=polling&b64=1");
    EXPECT_EQ(uri.BuildWebSocketUri("s1d"), "wss://example.test:3000/socket.io/?EIO=3&transport=websocket&sid=s1d");
    Uri plain("h", 80, false);
    EXPECT_EQ(plain.BuildWebSocketUri("x"), "ws://h:80/socket.io/?EIO=3&transport=websocket&sid=x");
}

TEST(SocketIoFrameTest, SplitsTypeNamespaceAndRest) {
    // In a frame such as 42/chat,["a"] the 4 marks a message and the 2 an event; the namespace
    // follows up to the comma, which belongs to neither part.
    const auto read = [](std::string_view text) { return Frame::Read(text); };
    EXPECT_EQ(read("40")->nsp, "");
    EXPECT_EQ(read("40/chat")->nsp, "/chat");
    EXPECT_EQ(read(R"(42/chat,["a"])")->rest, R"(["a"])");
    EXPECT_EQ(read(R"(42["a",1])")->rest, R"(["a",1])");
    // Only lower-case letters name a namespace; the rest is then not an array.
    EXPECT_EQ(read(R"(42/Chat,["a"])")->rest, R"(Chat,["a"])");
    // A frame needs its second digit, and 7 is no packet type. A line break inside the text is
    // refused, while one at the very end is accepted.
    EXPECT_FALSE(read("4"));
    EXPECT_FALSE(read("47"));
    EXPECT_FALSE(read("42[\"a\",\n1]"));
    EXPECT_TRUE(read("42[\"a\"]\n"));
    // A very long frame is read without recursion.
    EXPECT_EQ(read("42" + std::string(1 << 20, '[')).value().rest.size(), size_t{1} << 20);
}

TEST(SocketIoFrameTest, ReadsEventsByName) {
    // The first element is the name and the second the argument. A missing argument reads as null,
    // and further elements, like the 5 below, are ignored.
    EXPECT_EQ(Event::Read(R"(["only"])")->argument, Json());
    const std::optional<Event> event = Event::Read(R"(["name",{"a":1},5])");
    EXPECT_EQ(event->name, "name");
    EXPECT_EQ(event->argument, Json::parse(R"({"a":1})"));
    // The last entry is what the frame reader leaves of a namespace with a capital letter, so such
    // a frame fails here, at the event.
    for (const std::string_view bad : {"", "[]", "[5]", R"({"a":1})", R"(["a",)", "Chat,[\"a\"]"}) {
        EXPECT_FALSE(Event::Read(bad)) << bad;
    }
}

/// Records what is sent, and lets the test speak for the server.
class FakeSocket : public PlatformWebSocket {
public:
    FakeSocket(std::vector<std::string>& sent, Events events) : _sent(sent), events(std::move(events)) {}
    // Does nothing, so a test decides itself when, or whether, onOpen comes.
    void Connect() override {}
    void Send(const std::string& text) override { _sent.push_back(text); }
    // Reports the close at once, within the call.
    void Close() override { Call(events.onClose); }

    std::vector<std::string>& _sent;
    Events events;
};

class SocketIoTransportTest : public ::testing::Test {
protected:
    // The client owns the socket, and fake only points at it, so it may be used only while the
    // client keeps that socket. The list and the pointer are declared before the client because
    // the factory writes to them.
    SocketIoTransportTest()
        : client([this](const std::string&, PlatformWebSocket::Events events) {
              auto socket = std::make_unique<FakeSocket>(sent, std::move(events));
              fake = socket.get();
              return socket;
          }) {
        client.OnConnected.Add([this] { ++connected; });
        client.OnError.Add([this] { ++errors; });
        client.OnDisconnected.Add([this] { ++disconnected; });
        client.On("invite for private battle", [this](const Json& argument) { received.push_back(argument); });
    }

    // Delivers a text message; the flag is true for a binary one.
    void Server(const std::string& text) { fake->events.onMessage(false, text); }

    std::vector<std::string> sent;
    FakeSocket* fake = nullptr;
    Client client;
    int connected = 0;
    int errors = 0;
    int disconnected = 0;
    std::vector<Json> received;
};

TEST_F(SocketIoTransportTest, ProbesUpgradesAndOpensOnTheNamespaceConnect) {
    client.Transport().Connect("wss://h:1/socket.io/?EIO=3&transport=websocket&sid=abc");
    EXPECT_EQ(client.GetState(), WebSocket::kConnecting);
    fake->events.onOpen();
    // Emitted before the namespace connect, this is dropped and not queued: it turns up neither in
    // the list below nor after the opening.
    client.Emit("online", {"early"});
    Server("3probe");
    Server("3probe");
    // The opened socket sends the probe, and each probe answer is met with the upgrade, so two
    // answers give two.
    EXPECT_THAT(sent, ElementsAre("2probe", "5", "5"));
    EXPECT_EQ(connected, 0);

    Server("40");
    EXPECT_EQ(client.GetState(), WebSocket::kOpen);
    EXPECT_EQ(connected, 1);
    sent.clear();
    // Once open, neither a late probe answer nor a pong draws a reply; what is sent next comes
    // from Ping and Emit alone.
    Server("3probe");
    Server("3");
    client.Transport().Ping();
    client.Emit("online", {"{\"a\":1}", "sig"});
    EXPECT_THAT(sent, ElementsAre("2", R"(42["online","{\"a\":1}","sig"])"));
}

TEST_F(SocketIoTransportTest, DispatchesEventsAndDropsWhatIsMalformed) {
    client.Transport().Connect("wss://h:1/");
    Server("40");
    // Of these six frames three reach the handler: the namespace plays no part in the dispatch,
    // and a missing argument arrives as null. An unknown event, a disconnect and an error packet
    // pass without raising OnError.
    Server(R"(42["invite for private battle","A からの招待"])");
    Server(R"(42/other,["invite for private battle","by namespace"])");
    Server(R"(42["invite for private battle"])");
    Server(R"(42["unknown",1])");
    Server(R"(41)");
    Server(R"(44{"message":"x"})");
    EXPECT_THAT(received, ElementsAre(Json("A からの招待"), Json("by namespace"), Json()));
    EXPECT_EQ(errors, 0);

    // Each malformed frame raises one error and leaves the connection open.
    for (const std::string bad : {R"(42["a",)", "42", "42[\"a\",\n1]", "42{}"}) Server(bad);
    EXPECT_EQ(errors, 4);
    EXPECT_EQ(client.GetState(), WebSocket::kOpen);
    // The same kind of event is ignored when it comes as a binary message.
    fake->events.onMessage(true, R"(42["invite for private battle","binary"])");
    EXPECT_EQ(received.size(), 3U);
}

TEST_F(SocketIoTransportTest, DisposeSaysGoodbyeAndCloses) {
    client.Transport().Connect("wss://h:1/");
    Server("40");
    // Clears the earlier traffic, so that the goodbye must be the only text Dispose sends.
    sent.clear();
    client.Dispose();
    EXPECT_THAT(sent, ElementsAre("41"));
    EXPECT_EQ(client.GetState(), WebSocket::kClosed);
    EXPECT_EQ(disconnected, 1);
    // After the disposal an emit goes nowhere and does not fail.
    client.Emit("online", {"late"});
    EXPECT_THAT(sent, ElementsAre("41"));
}

}  // namespace
}  // namespace veltrune::SocketIo
