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

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/text.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "engine/transport/server_profile.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/local_server.h"
#include "server/player/starting_state.h"
#include "support/spawn_program.h"
#include "support/temp_folder.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTime = 60s;
constexpr auto kBystanderPatience = 5s;

/// `veltrune-server` in a process of its own, as players share it, with at most `descriptors` files open.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& data, int descriptors = 0) : _output(data / "output.txt") {
        const std::string program = ThisProgram().parent_path() / "veltrune-server";
        std::string command = fmt::format("exec '{}' --data '{}' --port 0", program, data.string());
        if (descriptors > 0) command = fmt::format("ulimit -n {} && {}", descriptors, command);
        _pid = SpawnProgram({"/bin/sh", "-c", command}, {}, _output);
        _profile = data / "profile.json";
    }
    ~ServerProcess() { Stop(); }

    /// Whether it listens; false once it has ended instead.
    bool AwaitListening() {
        for (const auto deadline = std::chrono::steady_clock::now() + kStartTime;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
            if (Output().find("Listening on") != std::string::npos) return true;
            if (HasEnded()) return false;
        }
        return false;
    }

    /// Its status; stops it first if it still runs.
    int Stop() {
        if (!HasEnded()) {
            kill(_pid, SIGTERM);
            waitpid(_pid, &_status, 0);
            _pid = 0;
        }
        return _status;
    }

    std::string Output() const {
        std::ifstream file(_output);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    /// Trusts it and takes its key for envelopes, and returns where it listens.
    std::string Trust() const {
        const ServerProfile profile = ServerProfile::Load(_profile);
        https::Configure({.rootCertificate = profile.rootCertificate});
        CommonDefine::Configure(profile, false);
        return profile.hosts.api;
    }

private:
    bool HasEnded() {
        if (_pid == 0) return true;
        if (waitpid(_pid, &_status, WNOHANG) == 0) return false;
        _pid = 0;
        return true;
    }

    std::filesystem::path _output;
    std::filesystem::path _profile;
    pid_t _pid = 0;
    int _status = 0;
};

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
    ServerProcess server(folder.Path(), 1024);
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
    EXPECT_THAT(server.Output(), testing::HasSubstr("turns away connections from 127.0.0.2"));
}

// A reply used to wait 10 min for a client that would not read it, keeping its place all that time.
TEST(SharedServerTest, ClientsThatTakeTheirRepliesTooSlowlyAreCutOffToLeaveRoomForAnotherPlayer) {
    const TempFolder folder;
    // Room for 8 connections.
    ServerProcess server(folder.Path(), 72);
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
