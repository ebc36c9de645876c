#include "engine/crypto/crypto.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/api.h"
#include "server/master_data.h"
#include "server/word_check.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

const Schema kSchema{"CREATE TABLE IF NOT EXISTS test_note (text TEXT)"};

Json AddNote(Call& call) {
    call.db.Run("INSERT INTO test_note VALUES (?)", call.Text("text"));
    Require(!call.Has("refuse"), "asked to refuse");
    return {};
}

const Routes kRoutes{{"/test/note.php", AddNote, Access::kAnyone}};

std::vector<Json> Notes(LocalServer& server) {
    return server.With([](Context& context) { return context.db.Rows("SELECT text FROM test_note"); });
}

class LocalServerTest : public GameTest {
protected:
    LocalServerTest() { Start(""); }

    static https::Response Get(const std::string& target) {
        return https::Send({.url = CommonDefine::GetServerUrl(target)});
    }
    static https::Response Send(const std::string& path, const std::string& body) {
        return https::Send({.url = CommonDefine::GetServerUrl(path), .form = body});
    }
    static std::string Body(const std::string& payload) { return "data=" + DumpJson(RSACrypto().Encrypt(payload)); }
};

TEST_F(LocalServerTest, BadRequestsGetAnErrorAndChangeNothing) {
    const std::string good = R"json({"text":"'); DROP TABLE test_note; -- >>>???"})json";
    Json forged = RSACrypto().Encrypt(R"({"text":"a"})");
    forged["data"] = crypto::Base64Encode(good);
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    for (const std::string& body : {std::string(),
                                    {"data={"},
                                    {R"(data={"data":"*","h":""})"},
                                    "data=" + DumpJson(forged),
                                    Body("[]"),
                                    Body("{}"),
                                    Body(R"({"text":"a","refuse":1})"),
                                    Body(R"({"text":"a","deep":)" + deep + "}")}) {
        EXPECT_EQ(Json::parse(Send("/test/note.php", body).body)["c"], 2) << body.substr(0, 80);
    }
    EXPECT_EQ(Json::parse(Send("/test/unknown.php", Body(good)).body)["c"], 2);
    EXPECT_NE(Json::parse(Send("/access_check/conf.php", Body(R"({"uuid":"stranger"})")).body)["c"], 1);
    EXPECT_EQ(Send("/test/note.php", std::string(2 << 20, 'x')).status, 413);
    EXPECT_THAT(Notes(Server()), testing::IsEmpty());

    EXPECT_EQ(Json::parse(Send("/test/note.php", Body(good)).body)["c"], 1);
    EXPECT_THAT(Notes(Server()), testing::ElementsAre(Json::parse(good)));
}

TEST_F(LocalServerTest, ServesTheClockAndPagesButNothingOutsideItsFolders) {
    Server().SetNow(1'700'000'000);
    EXPECT_NEAR(Parse<int>(Get("/time/get_server_time.php").body), 1'700'000'000, 60);
    EXPECT_THAT(Get("/webview/help/index.php?id=abc&help_id=16").body, testing::HasSubstr("<h1>シーズン"));
    for (int kind = 1; kind <= 8; ++kind)
        EXPECT_TRUE(Get(fmt::format("/webview/other/index.php?kind={}", kind)).IsOk()) << kind;

    EXPECT_EQ(Get("/webview/help/index.php?help_id=../layout").status, 404);
    const std::string envelope = DumpJson(RSACrypto().Encrypt(R"({"uuid":"../web/layout.html"})"));
    EXPECT_EQ(Get("/asset_bundle/download.php?data=" + https::Escape(envelope, "%")).status, 404);
}

TEST_F(LocalServerTest, KeepsItsKeysAndDataAndIsTrustedOnlyByItsOwnName) {
    const TempFolder folder;
    const ServerOptions options{.dataFolder = folder.Path(), .address = "127.0.0.2", .host = "elsewhere.example"};
    LocalServer(options).Post("/test/note.php", {{"text", "kept"}});
    const ServerProfile first = ServerProfile::Load(folder.Path() / "profile.json");

    LocalServer other(options);
    EXPECT_EQ(other.Profile().publicKey, first.publicKey);
    EXPECT_EQ(Notes(other).size(), 1U);
    EXPECT_THROW(LocalServer{options}, std::runtime_error) << "two servers on one folder";

    https::Configure({first.rootCertificate});
    EXPECT_EQ(Get("/time/get_server_time.php").failure, https::Failure::kTrust) << "another authority";
    const std::string byAddress = fmt::format("https://127.0.0.2:{}/", other.Profile().hosts.nodePort);
    EXPECT_EQ(https::Send({.url = byAddress}).failure, https::Failure::kTrust) << "another name";
}

TEST_F(LocalServerTest, AResumedConnectionIsTrustedNoFurtherThanANewOne) {
    const https::Settings trusting = https::CurrentSettings();
    ASSERT_TRUE(Get("/time/get_server_time.php").IsOk());
    const TempFolder folder;
    const LocalServer other({.dataFolder = folder.Path()});

    https::Configure({other.Profile().rootCertificate});
    EXPECT_EQ(Get("/time/get_server_time.php").failure, https::Failure::kTrust) << "another authority";
    https::Configure(trusting);
    EXPECT_TRUE(Get("/time/get_server_time.php").IsOk());
}

TEST(MasterDataTest, ATableReplacedWhileTheServerReadsItIsServedAsReplaced) {
    const std::string content = Storage::ContentPath();
    const TempFolder folder;
    LocalServer server(
        {.dataFolder = folder.Path(), .contentFolder = content + "/server", .keyFolder = content + "/../test-keys"});
    // The largest table, which the server reads first.
    server.With([](Context& context) {
        context.Service<MasterData>().Replace(
            "support_master", Json::parse(R"({"defaults": {"support_id": 0}, "rows": [{"support_id": 7}]})"));
    });

    const Json reply = server.Post("/base/master/get_master_data.php", {{"list", "support_master"}});
    const Json entry = Json::parse(reply.at("support_master").get<std::string>());
    const Json payload = Json::parse(crypto::Base64Decode(TextAt(entry, "r")));
    EXPECT_EQ(DumpJson(payload.at("0")), R"({"support_id":"7"})");
    EXPECT_FALSE(payload.contains("1"));
}

TEST(WordCheck, JudgesNamesByCharactersNotBytes) {
    const std::pair<const char*, WordFlg> kCases[] = {{"あいうえおかきくけこさし", WordFlg::kSafe},
                                                      {"あいうえおかきくけこさしす", WordFlg::kLen},
                                                      {" 　", WordFlg::kEmpty},
                                                      {"the Admin", WordFlg::kNgword},
                                                      {"[ff0000]a", WordFlg::kNgword},
                                                      {"a\nb", WordFlg::kNgword}};
    for (const auto& [word, verdict] : kCases) EXPECT_EQ(CheckWord(word, SettingMax::kUserName), verdict) << word;
}

}  // namespace
}  // namespace veltrune::server
