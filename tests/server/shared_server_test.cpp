#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/text.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "engine/transport/server_profile.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/guards/log_limit.h"
#include "server/local_server.h"
#include "server/player/starting_state.h"
#include "support/address_caller.h"
#include "support/api_peer.h"
#include "support/known_crowd.h"
#include "support/presence_peer.h"
#include "support/pressing_crowd.h"
#include "support/relay_peer.h"
#include "support/sanitizers.h"
#include "support/server_process.h"
#include "support/temp_folder.h"
#include "support/uneven_line.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;

constexpr auto kBystanderPatience = 5s;

https::Response CallClock(const std::string& host) {
    return https::Send(
        {.url = fmt::format("https://{}/time/get_server_time.php", host), .timeout = kBystanderPatience});
}

/// Plain connections from `address`, which never start their handshake.
class Crowd {
public:
    void Open(const std::string& address, int port, int count) {
        for (int index = 0; index < count; ++index) {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            ASSERT_GE(socket, 0);
            _sockets.push_back(socket);
            sockaddr_in from{.sin_family = AF_INET};
            inet_pton(AF_INET, address.c_str(), &from.sin_addr);
            ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
            sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
            inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to), 0) << address << " " << index;
        }
    }
    ~Crowd() {
        for (const int socket : _sockets) close(socket);
    }

private:
    std::vector<int> _sockets;
};

/// A client that asks for a long reply, takes its first bytes and then reads no more.
class SlowReader {
public:
    SlowReader(int port, const std::string& request) {
        namespace asio = boost::asio;
        asio::ip::tcp::socket& socket = _stream.next_layer();
        socket.open(asio::ip::tcp::v4());
        // A small window, as on a slow line.
        socket.set_option(asio::socket_base::receive_buffer_size(4096));
        socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port)});
        _stream.set_verify_mode(asio::ssl::verify_none);
        _stream.handshake(asio::ssl::stream_base::client);
        asio::write(_stream, asio::buffer(request));
        std::array<char, 16> first{};
        _stream.read_some(asio::buffer(first));
    }

    /// Reads on, as fast as it comes, until the connection ends; returns how much more came.
    size_t ReadOn() {
        std::array<char, 64 << 10> block{};
        size_t got = 0;
        for (boost::system::error_code error; !error;) got += _stream.read_some(boost::asio::buffer(block), error);
        return got;
    }

private:
    boost::asio::io_context _io;
    boost::asio::ssl::context _tls{boost::asio::ssl::context::tls_client};
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> _stream{_io, _tls};
};

/// The request for the largest file that the server offers, in the envelope of the server that `Trust` took.
std::string LargestDownload() {
    std::filesystem::path largest;
    for (const auto& entry : std::filesystem::directory_iterator(Storage::ContentPath() + "/server/bundles")) {
        if (largest.empty() || entry.file_size() > std::filesystem::file_size(largest)) largest = entry.path();
    }
    const std::string envelope = DumpJson(RSACrypto().Encrypt(DumpJson(Json{{"uuid", largest.filename().string()}})));
    return fmt::format("GET /asset_bundle/download.php?data={} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                       https::Escape(envelope, "%"));
}

/// Whether this process may hold `descriptors` files, raising its own limit as far as allowed: the crowd below needs
/// more than the usual 1024.
bool CanHold(rlim_t descriptors) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= descriptors) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < descriptors) return false;
    limit.rlim_cur = descriptors;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

TEST(SharedServerTest, ACrowdOfIdleConnectionsLeavesRoomForAnotherPlayer) {
    if (!CanHold(4096)) GTEST_SKIP() << "this machine lets a process hold too few files for the crowd";
    const TempFolder folder;
    ServerProcess server(folder.Path(), {.descriptors = 1024});
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const int port = Parse<int>(host.substr(host.rfind(':') + 1));

    Crowd crowd;
    // One address alone, far past its share; then many, which together pass what the server can hold.
    crowd.Open("127.0.0.2", port, 400);
    std::this_thread::sleep_for(200ms);
    const https::Response alone = CallClock(host);
    EXPECT_TRUE(alone.IsOk()) << alone.error;
    for (int address = 3; address < 8; ++address) crowd.Open(fmt::format("127.0.0.{}", address), port, 250);
    std::this_thread::sleep_for(200ms);
    const https::Response together = CallClock(host);
    EXPECT_TRUE(together.IsOk()) << together.error;
    EXPECT_THAT(server.Output(), testing::HasSubstr("connections from 127.0.0.2"));
}

/// How many of `calls`, one each half second, a player had answered; `why` gets the reasons of the others.
int ServedOf(const std::string& host, int calls, std::string& why) {
    int served = 0;
    for (int call = 0; call < calls; ++call) {
        const https::Response response = CallClock(host);
        served += response.IsOk() ? 1 : 0;
        if (!response.IsOk()) why += fmt::format("{} {}; ", response.status, response.error);
        std::this_thread::sleep_for(500ms);
    }
    return served;
}

/// A crowd from 127.0.0.1, and the lines of a player's own calls beside it from that address.
struct CrowdRow {
    struct Part {
        PressingCrowd::Kind kind;
        int count;
    };
    const char* name;
    std::vector<Part> parts;
    std::vector<UnevenLine> lines;
};

/// Raises each row's crowd in turn, on a server of its own, and expects a player beside it to be served: 18 of 20
/// plain calls, and 9 of 10 over each of its lines.
void ExpectServedBeside(const std::vector<CrowdRow>& rows, const ServerProcess::Options& options = {}) {
    const TempFolder folder;
    ServerProcess server(folder.Path(), options);
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    for (const auto& [name, parts, lines] : rows) {
        SCOPED_TRACE(name);
        std::vector<std::unique_ptr<PressingCrowd>> crowd;
        for (const auto& [kind, count] : parts) {
            crowd.push_back(std::make_unique<PressingCrowd>(kind, "127.0.0.1", server.Port(), count));
            // A server that turns the rest away never lets all of them in.
            for (const auto deadline = std::chrono::steady_clock::now() + 10s;
                 crowd.back()->Opened() < count && std::chrono::steady_clock::now() < deadline;) {
                std::this_thread::sleep_for(50ms);
            }
        }
        // Until it holds them: in its first second every connection of the address is new.
        std::this_thread::sleep_for(1500ms);
        // A crowd that cut its own connections as fast as it came back also cut another player's calls that were
        // slower than its round, in their handshake, on a busy machine.
        std::string why;
        EXPECT_GE(ServedOf(host, 20, why), 18) << why;
        for (const UnevenLine& line : lines) {
            SCOPED_TRACE(
                fmt::format("silent {} ms, hello in two {} ms apart", line.silence.count(), line.helloGap.count()));
            std::string lineWhy;
            int served = 0;
            for (int call = 0; call < 10; ++call) {
                const std::string failure = CallOverUnevenLine(server.Port(), line);
                served += failure.empty() ? 1 : 0;
                lineWhy += failure.empty() ? "" : failure + "; ";
            }
            EXPECT_GE(served, 9) << lineWhy;
        }
    }
    EXPECT_THAT(server.Output(), testing::HasSubstr("connections from 127.0.0.1 that have waited longest"));
}

// A crowd that held all of its address's share turned away every other player behind that address: all those on one
// machine, as the README sets a shared server up, or behind one router.
TEST(SharedServerTest, APlayerIsServedBesideACrowdFromItsOwnAddressThatComesStraightBack) {
    using Kind = PressingCrowd::Kind;
    // Beyond the address's 256 places and the 64 that may wait at its door: a door held by connections that never
    // finish their request, or by malformed ones that hold on to their refusal, shut the player out, also one whose
    // line is slow to start.
    ExpectServedBeside({
        {"idle connections", {{Kind::kIdle, 256}}, {{.silence = 700ms}}},
        {"slow bodies", {{Kind::kSlowBody, 400}}, {{.silence = 700ms}}},
        {"idle connections and malformed requests",
         {{Kind::kIdle, 256}, {Kind::kMalformed, 100}},
         {{.silence = 700ms}}},
    });
}

// Beyond its places, its door and the 64 newcomers let wait beside the door, a crowd that came straight back was turned
// away and back thousands of times a second, and took every place that freed before a player's connection came. Beside
// one that sent a byte and stopped, a player whose hello came in two pieces was taken for one of them; beside an idle
// one, a player whose line was silent for a moment after connecting was turned away; beside one that sent whole hellos
// and stopped, a player calling as the game does lost most of its calls.
TEST(SharedServerTest, APlayerIsServedBesideACrowdOfItsAddressLargerThanItsDoor) {
    using Kind = PressingCrowd::Kind;
    ExpectServedBeside({
        {"one byte each", {{Kind::kOneByte, 600}}, {{.helloGap = 30ms}, {.silence = 300ms}}},
        {"idle connections", {{Kind::kIdle, 600}}, {{.silence = 50ms}, {.silence = 300ms}}},
        {"a ready-made hello each", {{Kind::kHello, 600}}, {{.helloGap = 30ms}}},
    });
}

// Beyond all that the server could hold, a crowd of one address turned away every newcomer of that address with its
// own, so that a player there was served only when its connection came in the moment that a place freed. Once the
// crowd gave way to its newcomers, a connection cut before it spoke stayed counted for the rest of its handshake time,
// and the server soon counted itself full many times over.
TEST(SharedServerTest, APlayerIsServedBesideACrowdOfItsAddressLargerThanTheServersRoom) {
    if (!CanHold(4096)) GTEST_SKIP() << "this machine lets a process hold too few files for the crowd";
    using Kind = PressingCrowd::Kind;
    // Room for 536 connections.
    ExpectServedBeside({{"idle connections", {{Kind::kIdle, 700}}, {}}, {"one byte each", {{Kind::kOneByte, 700}}, {}}},
                       {.descriptors = 600});
}

/// How many of `calls` for the time, one each fifth of a second from `address`, were answered; `why` gets the others.
int ServedFrom(const std::string& address, int port, int calls, std::string& why) {
    int served = 0;
    for (int call = 0; call < calls; ++call) {
        const std::optional<std::string> time = AddressCaller(address, port).Get("/time/get_server_time.php");
        const bool isServed = time && !time->empty() && std::ranges::all_of(*time, ::isdigit);
        served += isServed ? 1 : 0;
        if (!isServed) why += time ? *time + "; " : "reset; ";
        std::this_thread::sleep_for(200ms);
    }
    return served;
}

// The room was fixed at 1,024 connections whatever the system allowed, and a host whose soft limit of open files was
// below its hard one had less still.
TEST(SharedServerTest, TheServerOpensAsManyFilesAsTheSystemAllowsAndSaysHowMany) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max < 256) GTEST_SKIP() << "no hard limit to raise to";
    const rlimit own = limit;
    limit.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &own), 0);
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    EXPECT_THAT(server.Output(), testing::HasSubstr(fmt::format("may open {} files", limit.rlim_max)));
}

// Sockets that had said whose they were held their places for good: accounts over a few addresses, each holding a relay
// and a presence socket, took the whole room, and every call of players on other addresses was reset; as many on one
// address as its share shut out every player behind it.
TEST(SharedServerTest, PlayersAreServedBesideACrowdOfAccountsThatHoldTheirSockets) {
    if (!CanHold(4096)) GTEST_SKIP() << "this machine lets a process hold too few files for the crowd";
    struct Row {
        const char* name;
        /// 264 leaves room for 200 connections, 50 of them from one address.
        int descriptors;
        int addresses;
        int accountsEach;
        std::string player;
    };
    for (const auto& [name, descriptors, addresses, accountsEach, player] : {
             Row{"four addresses fill the room", 264, 4, 25, "127.0.0.1"},
             Row{"one address fills its share", 0, 1, 128, "127.0.1.1"},
         }) {
        SCOPED_TRACE(name);
        const TempFolder folder;
        ServerProcess server(folder.Path(), {.descriptors = descriptors});
        ASSERT_TRUE(server.AwaitListening()) << server.Output();
        server.Trust();
        const std::vector<server::Identity> accounts = NewAccounts(server.Port(), addresses * accountsEach);
        ASSERT_EQ(accounts.size(), static_cast<size_t>(addresses * accountsEach));
        std::vector<std::unique_ptr<KnownCrowd>> crowd;
        for (int index = 0; const std::string& address : CrowdAddresses(addresses)) {
            const std::vector<server::Identity> own(accounts.begin() + index * accountsEach,
                                                    accounts.begin() + (index + 1) * accountsEach);
            crowd.push_back(std::make_unique<KnownCrowd>(address, server.Port(), own));
            EXPECT_GE(crowd.back()->Welcomed(), accountsEach * 9 / 10) << address;
            ++index;
        }
        // Until every socket of the crowd is idle.
        std::this_thread::sleep_for(1500ms);
        std::string why;
        EXPECT_GE(ServedFrom(player, server.Port(), 10, why), 9) << why;
    }
}

// A crowd over a few addresses that sent a byte and came straight back took the room from everyone else: a newcomer
// could take only a place that had waited a second, and the crowd retook each place the moment it aged. The same
// crowds, idle or with whole hellos, over many addresses, had each newcomer ask the system about every connection.
TEST(SharedServerTest, APlayerIsServedBesideACrowdOverSeveralAddressesThatFillsTheRoom) {
    if (!CanHold(4096)) GTEST_SKIP() << "this machine lets a process hold too few files for the crowd";
    using Kind = PressingCrowd::Kind;
    struct Row {
        const char* name;
        Kind kind;
        int addresses;
        int each;
    };
    // Room for 200 connections, 50 of them from one address.
    const TempFolder folder;
    ServerProcess server(folder.Path(), {.descriptors = 264});
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    server.Trust();
    for (const auto& [name, kind, addresses, each] : {
             Row{"one byte each over 5 addresses", Kind::kOneByte, 5, 60},
             Row{"idle over 50 addresses", Kind::kIdle, 50, 5},
             Row{"a ready-made hello each over 50 addresses", Kind::kHello, 50, 5},
         }) {
        SCOPED_TRACE(name);
        std::vector<std::unique_ptr<PressingCrowd>> crowd;
        for (const std::string& address : CrowdAddresses(addresses)) {
            crowd.push_back(std::make_unique<PressingCrowd>(kind, address, server.Port(), each));
        }
        // Until it holds the room, and has come back since.
        std::this_thread::sleep_for(2s);
        std::string why;
        EXPECT_GE(ServedFrom("127.0.0.1", server.Port(), 10, why), 9) << why;
    }
}

/// A call over a connection of its own, whose reply the server may withhold for as long as its client holds on.
class HeldCall {
public:
    HeldCall(int port, std::string_view request) {
        namespace asio = boost::asio;
        asio::ip::tcp::socket& socket = _stream.next_layer();
        socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port)});
        // A reply that never ends fails the test rather than holding it.
        const timeval patience{.tv_sec = 20, .tv_usec = 0};
        setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        _stream.set_verify_mode(asio::ssl::verify_none);
        _stream.handshake(asio::ssl::stream_base::client);
        asio::write(_stream, asio::buffer(request));
    }

    /// All that comes until the server closes.
    std::string Reply() {
        std::string reply;
        std::array<char, 4096> block{};
        for (boost::system::error_code error; !error;) {
            reply.append(block.data(), _stream.read_some(boost::asio::buffer(block), error));
        }
        return reply;
    }

private:
    boost::asio::io_context _io;
    boost::asio::ssl::context _tls{boost::asio::ssl::context::tls_client};
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> _stream{_io, _tls};
};

// A call whose turn at the door never came must hear why and when to call again, so that its player is offered to
// try again, rather than find its connection dropped.
TEST(SharedServerTest, ACallWhoseTurnAtTheDoorDoesNotComeIsToldWhenToCallAgain) {
    const TempFolder folder;
    LocalServer server({.dataFolder = folder.Path(), .contentFolder = Storage::ContentPath() + "/server"});
    constexpr std::string_view kClock = "GET /time/get_server_time.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Every place of the address held by a call being handled, which nobody cuts.
    std::vector<std::unique_ptr<HeldCall>> held;
    size_t handled = 0;
    for (int call = 0; call < 256; ++call) {
        server.Inject("/time/get_server_time.php", Fault::Stall());
        held.push_back(std::make_unique<HeldCall>(server.Port(), kClock));
    }
    for (const auto deadline = std::chrono::steady_clock::now() + 20s;
         handled < held.size() && std::chrono::steady_clock::now() < deadline;) {
        handled += server.TakeSpoiled().size();
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(handled, held.size());
    HeldCall late(server.Port(), kClock);
    const std::string reply = late.Reply();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 503")) << reply;
    EXPECT_THAT(reply, testing::HasSubstr("\r\nRetry-After: 5\r\n"));
}

/// Callers of a flood of calls that hash passwords. Two hundred threads in a process that checks every access are a
/// flood of their own, which starves the bystander whatever the server does: there a smaller crowd keeps the server's
/// hashing threads as busy.
constexpr int kHashingCallers = kIsAddressChecked ? 24 : 200;

/// `callers` callers repeat `call`, which says whether it was answered as it should be, while an honest player asks
/// for the time ten times: each of its calls is served, and the crowd is answered too.
void ExpectServedBesideFlood(const std::string& host, int callers, const std::function<bool()>& call) {
    std::atomic<int> answered = 0;
    std::atomic<bool> isOver = false;
    {
        std::vector<std::jthread> crowd;
        for (int caller = 0; caller < callers; ++caller) {
            crowd.emplace_back([&] {
                while (!isOver) answered += call() ? 1 : 0;
            });
        }
        std::this_thread::sleep_for(1s);
        for (int turn = 0; turn < 10; ++turn) {
            const https::Response bystander = CallClock(host);
            EXPECT_TRUE(bystander.IsOk()) << turn << ": " << bystander.error;
            std::this_thread::sleep_for(300ms);
        }
        isOver = true;
    }
    EXPECT_GT(answered, 0);
}

/// A shared server of its own, trusted, with one player on it.
class SharedServerWithAPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.AwaitListening()) << _server.Output();
        _host = _server.Trust();
        _account = ApiPeer().Post("/user/regist_conf.php");
        ASSERT_TRUE(_account.is_object());
        _uuid = TextAt(_account, "uuid");
    }

    const TempFolder _folder;
    ServerProcess _server{_folder.Path()};
    std::string _host;
    Json _account;
    std::string _uuid;
};

// The hash of a password held the server's one lock (about 12.5 ms on this build, longer on a loaded machine), and then
// a new player's starting rows, written one by one: a crowd making accounts, or checking or changing passwords, made
// every other player's calls wait behind theirs.
TEST_F(SharedServerWithAPlayerTest, APlayerIsServedBesideAFloodOfCallsThatHashPasswords) {
    const Json transfer = {{"player_id", TextAt(_account, "player_id")}, {"password", TextAt(_account, "password")}};

    // Each address makes ten accounts before it must wait.
    std::atomic<int> registrations = 0;
    const auto nextAddress = [&] {
        const int address = registrations++ / 10;
        return fmt::format("127.0.{}.{}", 3 + address / 250, 1 + address % 250);
    };
    const struct {
        const char* name;
        std::function<std::optional<ServerReturnCode>()> call;
    } floods[] = {
        {"registrations",
         [&] { return AddressCaller(nextAddress(), _server.Port()).Call("/user/regist_conf.php", Json::object()); }},
        {"transfer checks",
         [&] { return AddressCaller("127.0.0.1", _server.Port()).Call("/transfer/check.php", transfer); }},
        {"password changes",
         [&] {
             return AddressCaller("127.0.0.1", _server.Port())
                 .Call("/user/pass_conf.php", {{"uuid", _uuid}, {"password", "abc123"}});
         }},
    };
    for (const auto& [name, call] : floods) {
        SCOPED_TRACE(name);
        ExpectServedBesideFlood(_host, kHashingCallers, [&] { return call() == ServerReturnCode::kSuccess; });
    }
}

// The transfer check answered for an unknown id before the hash that a known one takes, 10.7 ms against 19.9 ms, and so
// told a guesser which ids are taken. Counted in the server's own processor time, which the machine's load does not
// stretch: the hash is most of either.
TEST_F(SharedServerWithAPlayerTest, ATransferCheckCostsTheServerAsMuchForAnIdThatNobodyHolds) {
    int address = 0;
    const auto cost = [&](const std::function<std::string(int)>& playerIdOf) {
        const double before = _server.ProcessorSeconds();
        for (int guess = 0; guess < 12; ++guess) {
            // Each from an address of its own, so that none is held back.
            const AddressCaller guesser(fmt::format("127.0.9.{}", ++address), _server.Port());
            const auto reply =
                guesser.Ask("/transfer/check.php", {{"player_id", playerIdOf(guess)}, {"password", "wrongpass123"}});
            EXPECT_TRUE(reply && reply->code == ServerReturnCode::kSuccess && TextAt(reply->payload, "match") == "0");
        }
        return _server.ProcessorSeconds() - before;
    };
    const auto known = [&](int) { return TextAt(_account, "player_id"); };
    const auto unknown = [](int guess) { return fmt::format("9{:011}", 31'415 + guess); };
    cost(known);  // the start's own work out of the way
    const double knownCost = cost(known);
    const double unknownCost = cost(unknown);
    EXPECT_GT(unknownCost, knownCost * 0.6)
        << knownCost << " s for a known id, " << unknownCost << " s for unknown ones";
}

// The login's tables were read under the one lock as often as a call named them, and a player could store a text as
// long as a body among them: 64 readings of one 700 kB device token a call, and a crowd repeating that call made
// every other player wait for many seconds. The longest token kept is read once a login, and a table asked for again
// is refused before anything is read.
TEST_F(SharedServerWithAPlayerTest, APlayerIsServedBesideAFloodOfLoginsThatReadALongStoredText) {
    const ApiPeer player(_uuid);
    ASSERT_EQ(player.Call("/notification/set_devicetoken.php", {{"device_token", std::string(4096, 'a')}}).code,
              ServerReturnCode::kSuccess);
    EXPECT_EQ(player.Call("/notification/set_devicetoken.php", {{"device_token", std::string(700'000, 'a')}}).code,
              ServerReturnCode::kConnectError);
    std::string tables = "user_setting";
    for (int table = 1; table < 64; ++table) tables += ":user_setting";
    // Sixteen callers keep the lock busy; more would only wait for their handshakes beside the bystander's.
    ExpectServedBesideFlood(_host, 16, [&] {
        return player.Call("/base/user/get_user_data.php", {{"list", tables}}).code == ServerReturnCode::kConnectError;
    });
}

// A handler looked a call's members up one by one, through as many as a body holds, and a master table's cached times
// were split however many came: a crowd repeating such a call held the lock for each. Both are counted first now.
TEST_F(SharedServerWithAPlayerTest, APlayerIsServedBesideAFloodOfCallsRefusedBeforeTheirMembersAreRead) {
    const ApiPeer player(_uuid);
    Json padded = {{"device_token", "a"}};
    for (int member = 0; member < 100; ++member) padded[fmt::format("m{}", member)] = member;
    const struct {
        const char* name;
        std::string path;
        Json param;
    } floods[] = {
        {"padded calls", "/notification/set_devicetoken.php", padded},
        {"long time lists",
         "/base/master/get_master_data.php",
         {{"list", "card_master"}, {"update_time", std::string(100'000, ':')}}},
    };
    for (const auto& [name, path, param] : floods) {
        SCOPED_TRACE(name);
        ExpectServedBesideFlood(_host, 16,
                                [&] { return player.Call(path, param).code == ServerReturnCode::kConnectError; });
    }
}

/// The lines of the log that hold `piece`.
size_t LinesWith(const std::string& log, std::string_view piece) {
    size_t count = 0;
    for (const std::string& line : Split(log, '\n')) count += Contains(line, piece) ? 1 : 0;
    return count;
}

// A relay join's room name went to the log as it was sent: a newline forged a line of its own, escape sequences reached
// the operator's terminal, and a client that kept on being refused wrote hundreds of kilobytes a second.
TEST(SharedServerTest, WhatAClientSendsReachesTheLogAsOnePlainLineAndARepeatedLineIsHeldBack) {
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const Json account = ApiPeer().Post("/user/regist_conf.php");
    ASSERT_TRUE(account.is_object());
    const Identity identity{.ownId = Parse<uint32_t>(TextAt(account, "own_id")), .uuid = TextAt(account, "uuid")};
    RelayPeer relay(identity);
    ASSERT_FALSE(relay.Await("lobby").is_null());

    const std::string forged = "x\nerror: the server lost every account\x1b[2J\x1b]0;owned\x07\u202e";
    for (int join = 0; join < 2000; ++join) relay.Send({{"op", "join"}, {"room", forged}});
    relay.Send({{"op", "sync"}});
    ASSERT_FALSE(relay.Await("synced").is_null());
    for (int call = 0; call < 50; ++call) {
        https::Send({.url = fmt::format("https://{}/deck/create.php", host), .form = "data={}"});
    }
    server.Stop();

    const std::string log = server.Output();
    EXPECT_FALSE(Contains(log, "\x1b"));
    EXPECT_FALSE(Contains(log, "\u202e"));
    for (const std::string& line : Split(log, '\n')) {
        EXPECT_TRUE(line.empty() || line.starts_with("info: ") || line.starts_with("warning: ") ||
                    line.starts_with("Listening on"))
            << line;
    }
    EXPECT_THAT(log, testing::HasSubstr(R"(into no room "x\x0aerror: the server lost every account\x1b[2J)"));
    EXPECT_EQ(LinesWith(log, "into no room"), size_t{LogLimit::kLinesAMinute});
    EXPECT_EQ(LinesWith(log, "refused /deck/create.php"), size_t{LogLimit::kLinesAMinute});
    EXPECT_EQ(LinesWith(log, "more like it are left out for a minute"), 2u);
}

// The log held back refusals and dropped presence events by address: a player who had calls refused or events dropped
// again and again left out those of every other player behind its address.
TEST(SharedServerTest, OnePlayersRepeatedRefusalsLeaveTheLinesOfAnotherBehindItsAddress) {
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    server.Trust();
    struct Player {
        Identity identity;
        std::unique_ptr<websocket::Client> presence;
    };
    std::vector<Player> players;
    for (int player = 0; player < 2; ++player) {
        const Json account = ApiPeer().Post("/user/regist_conf.php");
        ASSERT_TRUE(account.is_object());
        const Identity identity{.ownId = Parse<uint32_t>(TextAt(account, "own_id")), .uuid = TextAt(account, "uuid")};
        std::string sid;
        std::unique_ptr<websocket::Client> presence = OpenPresence(&sid);
        presence->Send(SignedPresenceEvent("online", identity.uuid, {{"socket_id", sid}}));
        players.push_back({identity, std::move(presence)});
    }
    const auto misbehave = [](const Player& player, int times) {
        for (int time = 0; time < times; ++time) {
            ApiPeer(player.identity).Call("/battle/private/create_room.php", {{"password", "thirteen-long"}});
            player.presence->Send(
                SignedPresenceEvent("invite for private battle", player.identity.uuid, {{"guest_own_id", "x"}}));
        }
    };
    misbehave(players[0], 50);
    misbehave(players[1], 1);
    // Presence events are read as they come; the last one's line is written once it has been read.
    const std::string last = fmt::format("dropped an event from player {}", players[1].identity.ownId);
    for (int wait = 0; wait < 500 && !Contains(server.Output(), last); ++wait) std::this_thread::sleep_for(20ms);
    server.Stop();

    const std::string log = server.Output();
    const struct {
        const char* line;
        const char* end;
    } kinds[] = {{"The server refused /battle/private/create_room.php from", ": password too long"},
                 {"The presence channel dropped an event from", ":"}};
    for (const auto& kind : kinds) {
        for (const auto& [player, lines] : {std::pair{0, LogLimit::kLinesAMinute}, std::pair{1, 1}}) {
            const std::string line =
                fmt::format("{} player {} at 127.0.0.1{}", kind.line, players[player].identity.ownId, kind.end);
            EXPECT_EQ(LinesWith(log, line), size_t(lines)) << line << "\n" << log.substr(0, 3000);
        }
    }
}

// A path went to the log whole: a client that asked for a path of 7 kB wrote lines of 7 kB, or of 12 kB once the
// escapes in it were escaped again, ten a minute.
TEST(SharedServerTest, ThePathThatAClientAsksForReachesTheLogCutShort) {
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const std::string plain(7000, 'a');
    std::string escaped;
    for (int letter = 0; letter < 800; ++letter) escaped += "%e3%81%82";
    const struct {
        const char* what;
        std::string path;
        bool isPost;
    } kCalls[] = {
        {"an API path of plain letters", "/" + plain + ".php", true},
        {"an API path of escaped bytes", "/" + escaped + ".php", true},
        {"a download path", "/" + plain, false},
        {"a download path of escaped bytes", "/" + escaped, false},
    };
    for (const auto& [what, path, isPost] : kCalls) {
        SCOPED_TRACE(what);
        const https::Response reply =
            https::Send({.url = fmt::format("https://{}{}", host, path),
                         .form = isPost ? std::optional<std::string>("data={}") : std::nullopt});
        EXPECT_EQ(reply.error, isPost ? "" : "HTTP status 404");
    }
    server.Stop();

    const std::string log = server.Output();
    EXPECT_EQ(LinesWith(log, "refused /aaaa"), 2u) << log.substr(0, 2000);
    EXPECT_EQ(LinesWith(log, "refused /%25e3%2581%2582"), 2u) << log.substr(0, 2000);
    for (const std::string& line : Split(log, '\n')) EXPECT_LE(line.size(), 400u) << line.substr(0, 200);
}

// A reply used to wait 10 min for a client that would not read it, keeping its place all that time.
TEST(SharedServerTest, ClientsThatTakeTheirRepliesTooSlowlyAreCutOffToLeaveRoomForAnotherPlayer) {
    const TempFolder folder;
    // Room for 8 connections.
    ServerProcess server(folder.Path(), {.descriptors = 72});
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const int port = Parse<int>(host.substr(host.rfind(':') + 1));
    const std::string request = LargestDownload();
    std::vector<std::unique_ptr<SlowReader>> readers;
    for (int index = 0; index < 8; ++index) readers.push_back(std::make_unique<SlowReader>(port, request));

    https::Response bystander = CallClock(host);
    for (const auto deadline = std::chrono::steady_clock::now() + 3min;
         !bystander.IsOk() && std::chrono::steady_clock::now() < deadline; bystander = CallClock(host)) {
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(bystander.IsOk()) << bystander.error;
    EXPECT_THAT(server.Output(), testing::HasSubstr("bytes to 127.0.0.1 was cut off"));

    // Once all are cut off, none of them gets the rest of its reply, which the server's system would still hold.
    const auto cuts = [&] {
        const std::string output = server.Output();
        size_t count = 0;
        for (size_t at = output.find("was cut off"); at != std::string::npos; at = output.find("was cut off", at + 1))
            ++count;
        return count;
    };
    for (const auto deadline = std::chrono::steady_clock::now() + 3min;
         cuts() < readers.size() && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_EQ(cuts(), readers.size()) << server.Output();
    for (const std::unique_ptr<SlowReader>& reader : readers) EXPECT_LT(reader->ReadOn(), size_t{256} << 10);
}

// A reply that its reader took nothing of counted as work for as long as the reader was given, so a crowd of such
// downloads held every place of its address, and another player behind it was turned away.
TEST(SharedServerTest, APlayerIsServedBesideACrowdOfItsAddressThatDownloadsAndReadsNothing) {
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const std::string request = LargestDownload();
    std::vector<std::unique_ptr<SlowReader>> crowd;
    for (int index = 0; index < 256; ++index) crowd.push_back(std::make_unique<SlowReader>(server.Port(), request));
    const https::Response another =
        https::Send({.url = fmt::format("https://{}/time/get_server_time.php", host), .timeout = 15s});
    EXPECT_TRUE(another.IsOk()) << another.error;
}

TEST(SharedServerTest, ADatabaseDamagedInTheMiddleIsRefusedAtTheStart) {
    const TempFolder folder;
    {
        LocalServer made({.dataFolder = folder.Path(), .contentFolder = Storage::ContentPath() + "/server"});
        for (int player = 0; player < 12; ++player) {
            made.With([](Context& context) { CreateVeteran(context); });
        }
    }
    const std::filesystem::path file = folder.Path() / "server.db";
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 64u << 10);
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        const std::string garbage(4096, '\x5a');
        bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    ServerProcess server(folder.Path());
    EXPECT_FALSE(server.AwaitListening());
    const int status = server.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
    EXPECT_THAT(server.Output(), testing::HasSubstr("server.db: it is damaged"));
}

// The accounts' uuids and the server's keys are credentials.
TEST(SharedServerTest, ItsDatabaseAndKeysAreTheOwnersAlone) {
    const TempFolder folder;
    {
        LocalServer made({.dataFolder = folder.Path(), .contentFolder = Storage::ContentPath() + "/server"});
    }
    for (const char* file : {"server.db", "keys.json"}) {
        EXPECT_EQ(std::filesystem::status(folder.Path() / file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
}

TEST(SharedServerTest, RefusalsAreLoggedWithoutBeingAskedFor) {
    const TempFolder folder;
    ServerProcess server(folder.Path());
    ASSERT_TRUE(server.AwaitListening()) << server.Output();
    const std::string host = server.Trust();
    const https::Response refused =
        https::Send({.url = fmt::format("https://{}/deck/create.php", host), .form = "data={}"});
    EXPECT_TRUE(refused.IsOk()) << refused.error;
    server.Stop();
    EXPECT_THAT(server.Output(), testing::HasSubstr("refused /deck/create.php"));
}

}  // namespace
}  // namespace veltrune::server
