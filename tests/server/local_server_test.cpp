#include <atomic>
#include <thread>

#include "engine/crypto/crypto.h"
#include "engine/storage/storage.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/crypto.h"
#include "server/api.h"
#include "server/guards/word_check.h"
#include "server/master_data.h"
#include "server/player/starting_state.h"
#include "support/game_test.h"
#include "support/temp_folder.h"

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

/// A piece of the server's content that a folder stands in the place of, and a request that needs it.
struct Spoilt {
    const char* what;
    /// Within the content; "bundles/" alone stands for the first bundle, and no spoilt file for none.
    const char* file;
    bool isSpoilt;
    /// The target, or empty for a download of `file`'s name.
    const char* target;
    int status;
};

void PrintTo(const Spoilt& spoilt, std::ostream* out) { *out << spoilt.what; }

class SpoiltContentTest : public ErrorCheckedTest, public testing::WithParamInterface<Spoilt> {
protected:
    SpoiltContentTest() {
        const std::filesystem::path shipped = Storage::ContentPath() + "/server";
        for (const char* folder : {"web", "bundles"}) {
            std::filesystem::copy(shipped / folder, content.Path() / folder, std::filesystem::copy_options::recursive);
        }
    }
    ~SpoiltContentTest() override { https::Configure(trusting); }

    const https::Settings trusting = https::CurrentSettings();
    const TempFolder content;
    const TempFolder data;
};

// Such a download or page was answered as if its name were wrong, and the cause was lost.
TEST_P(SpoiltContentTest, IsAFailureOfTheServerThatItsLogExplains) {
    std::string file = GetParam().file;
    if (file == "bundles/") {
        for (const auto& entry : std::filesystem::directory_iterator(content.Path() / "bundles")) {
            if (entry.path().filename() == "Manifest.json") continue;
            file += entry.path().filename().string();
            break;
        }
    }
    if (GetParam().isSpoilt) {
        std::filesystem::remove(content.Path() / file);
        std::filesystem::create_directories(content.Path() / file / "in the way");
    }
    LocalServer server({.dataFolder = data.Path(),
                        .contentFolder = content.Path(),
                        .keyFolder = Storage::ContentPath() + "/../test-keys"});
    https::Configure({server.Profile().rootCertificate});
    CommonDefine::Configure(server.Profile(), false);
    std::string target = GetParam().target;
    if (target.empty()) {
        const std::string uuid = std::filesystem::path(file).filename();
        const std::string envelope = DumpJson(RSACrypto().Encrypt(DumpJson(Json{{"uuid", uuid}})));
        target = "/asset_bundle/download.php?data=" + https::Escape(envelope, "%");
    }

    EXPECT_EQ(https::Send({.url = CommonDefine::GetServerUrl(target)}).status, GetParam().status);
    if (GetParam().status == 500)
        ExpectErrors(fmt::format("cannot read {}: Is a directory", (content.Path() / file).string()));
}

INSTANTIATE_TEST_SUITE_P(
    Each, SpoiltContentTest,
    testing::Values(Spoilt{"download", "bundles/", true, "", 500},
                    Spoilt{"page", "web/help/16.html", true, "/webview/help/index.php?help_id=16", 500},
                    Spoilt{"layout", "web/layout.html", true, "/webview/help/index.php?help_id=16", 500},
                    Spoilt{"missing_download", "bundles/0123456789abcdef0123456789abcdef", false, "", 404},
                    Spoilt{"missing_page", "web/help/999.html", false, "/webview/help/index.php?help_id=999", 404}),
    [](const testing::TestParamInfo<Spoilt>& info) { return std::string(info.param.what); });

TEST(LocalServerRecords, AreReadBeforeTheServerStartsAndLeftAsTheServerWouldFindThem) {
    namespace fs = std::filesystem;
    const std::string content = Storage::ContentPath();
    const TempFolder folder;
    const auto at = [&](const fs::path& data) {
        return ServerOptions{
            .dataFolder = data, .contentFolder = content + "/server", .keyFolder = content + "/../test-keys"};
    };
    const fs::path own = folder.Path() / "own";
    const fs::path stoppedShort = folder.Path() / "stopped-short";
    EXPECT_EQ(LocalServer::KnowsDevice(own, "anyone"), std::nullopt);
    EXPECT_FALSE(fs::exists(own)) << "a server that never ran";

    std::string first;
    std::string last;
    {
        LocalServer server(at(own));
        first = server.With([](Context& context) { return CreateVeteran(context).uuid; });
        // While it runs its records are its own, and it goes on keeping them.
        EXPECT_EQ(LocalServer::KnowsDevice(own, first), std::nullopt);
        last = server.With([](Context& context) { return CreateVeteran(context).uuid; });
        // A machine stopped short leaves the last records in the server's log.
        fs::copy(own, stoppedShort);
        ASSERT_TRUE(fs::exists(stoppedShort / "server.db-wal"));
    }
    EXPECT_EQ(LocalServer::KnowsDevice(own, first), true);
    EXPECT_EQ(LocalServer::KnowsDevice(own, "stranger"), false);
    EXPECT_EQ(LocalServer::KnowsDevice(stoppedShort, last), true);
    for (const fs::path& data : {own, stoppedShort}) {
        SCOPED_TRACE(data.filename().string());
        EXPECT_EQ(fs::status(data / "server.db").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists(data / "server.db-shm"));
        EXPECT_FALSE(fs::exists(data / "server.db-wal"));
        LocalServer again(at(data));
        EXPECT_EQ(
            again.With([](Context& context) { return context.db.Value<int64_t>("SELECT COUNT(*) FROM devices"); }), 2);
    }
    fs::remove(own / "server.db");
    EXPECT_EQ(LocalServer::KnowsDevice(own, first), std::nullopt) << "a lost database";
    EXPECT_FALSE(fs::exists(own / "server.db"));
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

TEST(MasterDataTest, ATableReplacedWhileTheWarmUpSignsItIsKeptUntilSigned) {
    const std::string content = Storage::ContentPath();
    const TempFolder folder;
    LocalServer server(
        {.dataFolder = folder.Path(), .contentFolder = content + "/server", .keyFolder = content + "/../test-keys"});
    const auto tableOf = [](int rows) {
        Json document = {{"defaults", {{"card_id", 0}, {"name", "兵"}}}, {"rows", Json::array()}};
        for (int id = 1; id <= rows; ++id) document["rows"].push_back({{"card_id", id}});
        return document;
    };
    // Signs beside the requests, as the warm-up does, while each replacement drops the table it was given.
    MasterData* master = server.With([](Context& context) { return &context.Service<MasterData>(); });
    const int64_t now = server.With([](Context& context) { return context.Now(); });
    std::atomic<bool> isDone = false;
    std::atomic<int> signings = 0;
    std::jthread warmUp([&] {
        while (!isDone) {
            master->Publish("card_master", now);
            ++signings;
        }
    });
    const Json replacement = tableOf(300);
    while (signings < 200) {
        server.With([&](Context& context) { context.Service<MasterData>().Replace("card_master", replacement); });
    }
    isDone = true;
    warmUp.join();

    server.With([&](Context& context) { context.Service<MasterData>().Replace("card_master", tableOf(2)); });
    const Json reply = server.Post("/base/master/get_master_data.php", {{"list", "card_master"}});
    const Json payload =
        Json::parse(crypto::Base64Decode(TextAt(Json::parse(reply.at("card_master").get<std::string>()), "r")));
    EXPECT_TRUE(payload.contains("1"));
    EXPECT_FALSE(payload.contains("2"));
}

// A new player's starting rows are made from the master tables outside the lock, while a replacement may drop them.
TEST(MasterDataTest, ATableReplacedWhileACallReadsItStaysWhole) {
    const std::string content = Storage::ContentPath();
    const TempFolder folder;
    LocalServer server(
        {.dataFolder = folder.Path(), .contentFolder = content + "/server", .keyFolder = content + "/../test-keys"});
    const auto tableOf = [](int rows) {
        Json document = {{"defaults", {{"card_id", 0}}}, {"rows", Json::array()}};
        for (int id = 1; id <= rows; ++id) document["rows"].push_back({{"card_id", id}});
        return document;
    };
    server.With([&](Context& context) {
        MasterData& master = context.Service<MasterData>();
        master.Replace("card_master", tableOf(300));
        const MasterTable& read = master.Table("card_master", context.Now());
        master.Replace("card_master", tableOf(2));
        ASSERT_EQ(read.Rows().size(), 300u);
        EXPECT_EQ(read.Find("card_id", 300)->Int("card_id"), 300);
        EXPECT_EQ(master.Table("card_master", context.Now()).Rows().size(), 2u);
    });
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
