/*
 * Spoils calls to the server in many ways and checks the message shown, where the game goes next
 * and what becomes of the calls waiting behind. The fixture loads an empty scene and replaces the
 * game's hooks, so replies and scene changes are both written to one list of events in the order
 * they happen. A typical test injects a fault, posts two calls, waits for the popup, taps one of
 * its buttons and compares that list. Recorded requests show whether a retry kept its id.
 */
#include <set>

#include "engine/crypto/certificate.h"
#include "engine/platform/device.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/scene/template_registry.h"
#include "engine/transport/https.h"
#include "framework/game_hooks.h"
#include "framework/scene/scene_base.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using server::Fault;
using enum ServerReturnCode;
using testing::ElementsAre;

constexpr char kPath[] = "/base/word_check.php";
constexpr char kUnexpected[] = "予期せぬエラーが発生しました。";

/// An empty screen that claims to be any scene.
class CallerScene : public SceneBase {
public:
    std::string GetSceneName() const override { return name; }

    // Can be changed by a test, because the handling of a failure depends on the scene's name.
    std::string name = "CallerScene";
};
VELTRUNE_COMPONENT(CallerScene);

class HttpErrorsTest : public GameTest {
protected:
    void SetUp() override {
        // Set before the start, and short so that stalled calls run out quickly.
        Options().timeout = std::chrono::seconds(2);
        Start("");
        Template::AddSource(
            "Scenes/CallerScene.xml",
            R"(<scene><camera name="Main Camera" tag="MainCamera"/><object name="SceneManager" view="CallerScene"/></scene>)");
        Scenes::Load("CallerScene");
        _ui.WaitScene("CallerScene");
        // An exclamation mark in the list stands for a forced change of scene.
        Hooks().goToTitle = [this](bool force) { _events.push_back(force ? "title!" : "title"); };
        Hooks().goToLogo = [this](bool force) { _events.push_back(force ? "logo!" : "logo"); };
        Hooks().disconnectRealtime = [this] { _events.push_back("disconnect"); };
    }

    // The hooks are shared by the whole process, so the next test would otherwise call into this
    // destroyed fixture.
    ~HttpErrorsTest() override { Hooks() = _realHooks; }

    void Post(const std::string& name) {
        HttpManager::Instance().PostWithLoading(kPath, {{"word", name}, {"word_kind", 1}},
                                                [this, name](const Json& reply) {
                                                    _events.push_back(name);
                                                    // Returning false reports the reply as unusable. A
                                                    // reply without "flg" is therefore noted in the list
                                                    // first and then handled as a failure.
                                                    return HasMember(reply, "flg");
                                                });
    }

    /// Spoils a call that has another behind it, and waits for the message.
    void Fail(const Fault& fault, const std::string& text) {
        _events.clear();
        Server().Inject(kPath, fault);
        Post("first");
        // Its absence from the list shows that the queue was dropped, its presence that the queue
        // went on.
        Post("second");
        _ui.WaitText(text);
        ExpectErrors("failed with return code");
    }

    void Dismiss(const char* button = "Popup/CloseButton") {
        _ui.Tap(button);
        _ui.WaitGone(button);
        // Waits until the popup is gone and the screen is idle, so that the events are complete
        // when the caller compares them. No loading mark may be left.
        _ui.WaitIdle();
        EXPECT_FALSE(Object::FindComponentInScene<NowLoading>());
    }

    // Copied when the fixture is constructed, before SetUp replaces the hooks.
    const GameHooks _realHooks = Hooks();
    UiDriver _ui;
    std::vector<std::string> _events;
};

TEST_F(HttpErrorsTest, EachFailureShowsItsTextDropsTheQueueAndLeadsToTheTitle) {
    Json tampered = Server().With([](server::Context& server) { return server.Sign(R"({"flg":"2"})"); });
    // The payload is exchanged after signing, so the signature no longer belongs to it.
    tampered.update({{"r", "eyJmbGciOiIxIn0="}, {"c", 1}});
    const struct {
        Fault fault;
        std::string text;
        std::vector<std::string> events;
    } kCases[] = {
        {Fault::Code(kVersionUp), "最新バージョンへ", {"title"}},
        {Fault::Code(kMainte, "メンテナンス中です#n15時まで"), "メンテナンス中です\n15時まで", {"title"}},
        {Fault::Code(kAccountBan, "123456789"), "プレイヤーID\n123456789", {"disconnect", "title"}},
        {Fault::Code(kLogin), "日付が更新されました", {"title"}},
        {Fault::Code(kMultiAccess), "暫く操作されなかった", {"title"}},
        {Fault::Code(kTransferred), "引き継ぎ済み", {"title"}},
        {Fault::Payload(Json::object()), "タイトル画面に戻ります。", {"first", "title!"}},
        {Fault::Raw(DumpJson(tampered)), kUnexpected, {"title!"}},
        {Fault::Raw(R"({"r":"","h":"","c":1})"), kUnexpected, {"title!"}},
        {Fault::Raw(R"({"r":"*","h":"*","c":1})"), kUnexpected, {"title!"}},
        {Fault::Raw("<html>"), kUnexpected, {"title!"}},
        {Fault::Raw("", 404), kUnexpected, {"title!"}},
    };
    for (const auto& [fault, text, events] : kCases) {
        SCOPED_TRACE(text);
        Fail(fault, text);
        if (fault.code == kVersionUp) {
            _ui.TapText("アップデート");
            EXPECT_EQ(Device::LastOpenedUrl(), Server().Profile().storeUrl);
        }
        Dismiss();
        // Only the reply with an empty object has "first" here: it passed the checks and was then
        // refused by the callback. In no case does "second" appear.
        EXPECT_EQ(_events, events);
    }
}

TEST_F(HttpErrorsTest, OnTheTitleAFailureLeavesNoLoadingMarkBehind) {
    // From here on the failure counts as one on the title, so closing the message leads nowhere
    // and the list stays empty.
    Object::FindComponentInScene<CallerScene>()->name = "TitleScene";
    NowLoading::Create()->Play();
    Fail(Fault::Code(kConnectError), kUnexpected);
    EXPECT_EQ(UiDriver::Text("Popup/Label"), kUnexpected);
    Dismiss();
    EXPECT_THAT(_events, testing::IsEmpty());
}

TEST_F(HttpErrorsTest, ATimeOutIsRetriedWithItsQueueOrGivenUpForTheLogo) {
    Server().RecordRequests();
    Fail(Fault::Stall(), "タイムアウト");
    Scenes::Load("CallerScene");  // takes the message away, and the next scene must ask again
    Step(2);
    Dismiss("Popup/AddButton");
    EXPECT_THAT(_events, ElementsAre("first", "second"));
    std::vector<std::string> ids;
    for (const auto& request : Server().Requests()) {
        if (request.path == kPath) ids.push_back(TextAt(request.param, "request_id"));
    }
    // Three requests were made: "first", its retry, and then "second" with an id of its own.
    ASSERT_EQ(ids.size(), 3U);
    EXPECT_EQ(ids[1], ids[0]) << "the retry goes as the same call";
    EXPECT_NE(ids[2], ids[0]);

    Fail(Fault::Stall(), "タイムアウト");
    Dismiss();
    EXPECT_THAT(_events, ElementsAre("logo!"));
}

// Each of these used to end in 「予期せぬエラー」 with only 閉じる, though the call may well have been applied.
TEST_F(HttpErrorsTest, ACallLostOnItsWayIsOfferedARetryAsATimeOutIsAndGoesAsTheSameCall) {
    const https::Settings trusted = https::CurrentSettings();
    // Trusts a different authority, so the server's certificate fails the check until the real
    // settings are put back.
    https::Settings stranger = trusted;
    stranger.rootCertificate = crypto::MakeRootCertificate("another authority").certificate;
    // Returns a function, so each fault is injected when its own case runs and not while the table
    // is built.
    const auto inject = [this](Fault fault) { return [this, fault] { Server().Inject(kPath, fault); }; };
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* told = "通信状態が良い場所で";
        // Injected faults are used up by one request and need no mending; a halted server and
        // changed settings last until they are undone.
        std::function<void()> mend = [] {};
    } kCases[] = {
        {"reset once applied", inject(Fault::Reset())},
        {"cut short", inject(Fault::CutShort())},
        {"status 500", inject(Fault::Raw("", 500)), "サーバーが応答できませんでした"},
        {"status 503", inject(Fault::Raw("busy", 503)), "サーバーが応答できませんでした"},
        {"refused", [this] { Server().Halt(); }, "通信状態が良い場所で", [this] { Server().Resume(); }},
        {"certificate refused", [&] { https::Configure(stranger); }, "サーバーの証明書を確認できません",
         [&] { https::Configure(trusted); }},
    };
    Server().RecordRequests();
    for (const auto& [what, spoil, told, mend] : kCases) {
        SCOPED_TRACE(what);
        _events.clear();
        spoil();
        Post("first");
        Post("second");
        _ui.WaitText("通信に失敗しました");
        EXPECT_THAT(_ui.Text("CommonButtonPopup/Popup/Label"), testing::HasSubstr(told));
        ExpectErrors("cut off on its way");
        // Must come before the retry button is tapped, or the retry would fail in the same way.
        mend();
        Dismiss("Popup/AddButton");
        EXPECT_THAT(_events, ElementsAre("first", "second"));
    }
    // Each retry went with the id of the call that it repeats.
    std::vector<std::string> ids;
    for (const auto& request : Server().Requests()) {
        if (request.path == kPath) ids.push_back(TextAt(request.param, "request_id"));
    }
    const std::set<std::string> distinct(ids.begin(), ids.end());
    // Six cases with two calls each make 12 ids. A retry under a new id would raise that number,
    // and the server could not recognise a call that it had already applied.
    EXPECT_EQ(distinct.size(), 2 * std::size(kCases));

    // Closing the message instead of retrying drops both calls and forces the logo.
    Fail(Fault::Reset(), "通信に失敗しました");
    Dismiss();
    EXPECT_THAT(_events, ElementsAre("logo!"));
}

TEST_F(HttpErrorsTest, TheAlternateHostIsTriedSilentlyButOnlyOnce) {
    Server().RecordRequests();
    Server().Inject(kPath, Fault::Code(kApplication));
    Post("first");
    Post("second");
    ASSERT_TRUE(FinishRequests());
    Step();
    ExpectErrors("return code 9");
    // The first call succeeds on the alternate host with no message shown, but the one behind it
    // gets no reply.
    EXPECT_THAT(_events, ElementsAre("first"));
    EXPECT_EQ(Server().Requests().back().host, Server().Profile().alternateHosts.api);
    EXPECT_FALSE(Object::FindComponentInScene<NowLoading>());

    // The alternate host has been used by now, so the same code brings up the message.
    Fail(Fault::Code(kApplication), kUnexpected);
}

}  // namespace
}  // namespace veltrune
