#include <fmt/format.h>

#include <openssl/objects.h>
#include <openssl/ssl.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <chrono>
#include <future>
#include <set>

#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using namespace std::chrono_literals;

/// Long enough for any sound call on a loaded machine, far shorter than the server stays busy when it goes wrong.
constexpr auto kBystanderPatience = 5s;
constexpr auto kAttackPatience = 60s;

https::Response Post(const std::string& path, const std::string& body, std::chrono::milliseconds timeout) {
    return https::Send({.url = CommonDefine::GetServerUrl(path), .form = body, .timeout = timeout});
}

/// A call of another player, which must not wait on what the attacker sends.
https::Response Bystander() {
    return https::Send({.url = CommonDefine::GetServerUrl("/time/get_server_time.php"), .timeout = kBystanderPatience});
}

std::string Signed(const std::string& payload) { return "data=" + DumpJson(RSACrypto().Encrypt(payload)); }

/// `count` times `item` between `open` and `close`, with commas.
std::string Repeated(std::string_view open, int count, std::string_view item, std::string_view close) {
    std::string text(open);
    for (int index = 0; index < count; ++index) text += fmt::format(fmt::runtime(item), index) + ",";
    text.back() = close.front();
    return text;
}

class HostileClientTest : public GameTest {
protected:
    HostileClientTest() { Start(""); }
};

TEST_F(HostileClientTest, ALargeBodyOfAnyShapeIsAnsweredWhileOthersAreServed) {
    const std::string deep = std::string(300'000, '[') + std::string(300'000, ']');
    const struct {
        const char* shape;
        std::string body;
    } kBodies[] = {
        {"an envelope of many members", "data=" + Repeated("{", 90'000, R"("m{}":0)", "}")},
        {"a signed payload of many members", Signed(Repeated("{", 55'000, R"("m{}":0)", "}"))},
        {"a signed payload of one member many times", Signed(Repeated("{", 60'000, R"("m":{})", "}"))},
        {"an envelope nested deeply", "data=" + deep},
        {"a signed payload of many small objects", Signed(Repeated("[", 40'000, R"({{"a":{},"b":0}})", "]"))},
    };
    for (const auto& [shape, body] : kBodies) {
        ASSERT_LT(body.size(), size_t{1} << 20) << shape;
        auto attack = std::async(std::launch::async, [&] { return Post("/test/any.php", body, kAttackPatience); });
        std::this_thread::sleep_for(100ms);
        const https::Response bystander = Bystander();
        EXPECT_TRUE(bystander.IsOk()) << shape << ": " << bystander.error;
        const https::Response answer = attack.get();
        EXPECT_TRUE(answer.IsOk()) << shape << ": " << answer.error;
        EXPECT_EQ(NumberAt(ParseJson(answer.body).value_or(Json()), "c"), 2) << shape;
    }
}

// Handshakes and envelopes are most of a call's work, and go on beside the handler of another.
TEST_F(HostileClientTest, WhileAHandlerHoldsTheServerOtherCallsAreStillCheckedAndRefused) {
    std::promise<void> held;
    std::promise<void> release;
    auto holder = std::async(std::launch::async, [&] {
        Server().With([&](Context&) {
            held.set_value();
            release.get_future().wait();
        });
    });
    held.get_future().wait();
    const https::Response forged = Post("/test/any.php", R"(data={"data":"e30=","h":"AAAA"})", kBystanderPatience);
    release.set_value();
    holder.get();
    EXPECT_TRUE(forged.IsOk()) << forged.error;
    EXPECT_EQ(NumberAt(ParseJson(forged.body).value_or(Json()), "c"), 2);
}

// The server took whatever key exchange a client offered first, and this system's settings put the costliest first:
// each stranger's handshake could cost the server several times what one of the cheapest costs.
TEST_F(HostileClientTest, AHandshakeUsesACheapKeyExchangeWhateverTheClientOffersFirst) {
    namespace asio = boost::asio;
    const struct {
        const char* offered;
        std::set<int> taken;
    } kOffers[] = {
        {"P-521:P-384:P-256:X25519", {NID_X25519, NID_X9_62_prime256v1}},
        {"P-384:P-256", {NID_X9_62_prime256v1}},
        {"X25519", {NID_X25519}},
    };
    for (const auto& [offered, taken] : kOffers) {
        asio::io_context io;
        asio::ssl::context tls(asio::ssl::context::tls_client);
        tls.set_verify_mode(asio::ssl::verify_none);
        ASSERT_EQ(SSL_CTX_set1_groups_list(tls.native_handle(), offered), 1) << offered;
        asio::ssl::stream<asio::ip::tcp::socket> stream(io, tls);
        boost::system::error_code error;
        stream.next_layer().connect(
            {asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(CommonDefine::GetNodePort())}, error);
        if (!error) stream.handshake(asio::ssl::stream_base::client, error);
        ASSERT_FALSE(error) << offered << ": " << error.message();
        const int group = SSL_get_negotiated_group(stream.native_handle());
        EXPECT_TRUE(taken.contains(group)) << offered << ": " << OBJ_nid2sn(group);
    }
    EXPECT_TRUE(Bystander().IsOk());
}

}  // namespace
}  // namespace veltrune::server
