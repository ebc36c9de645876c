/*
 * Checks how HTTP calls are queued, labelled and dropped, and how worker threads report back,
 * against a test server that records requests and can stall. The fixture starts a game; the cases
 * post through the HttpManager singleton and then look at what the server received, or rely on
 * FinishRequests to tell whether the calls went well. The last case needs no game: it works
 * ThreadManager directly, whose callbacks run inside Update.
 */
#include "net/http_manager.h"

#include <semaphore>
#include <set>
#include <thread>

#include "net/account.h"
#include "net/crypto.h"
#include "net/thread_manager.h"
#include "net/user_agent.h"
#include "support/game_test.h"

namespace veltrune {
namespace {

using server::Fault;
using testing::ElementsAre;

constexpr char kPath[] = "/base/word_check.php";

Json Word(const std::string& word) { return {{"word", word}, {"word_kind", "1"}}; }

class HttpManagerTest : public GameTest {
protected:
    HttpManagerTest() { Start(""); }
};

TEST_F(HttpManagerTest, CallsGoOutInOrderAsTheAccountWhicheverThreadPostsThem) {
    Server().RecordRequests();
    Account::Set("my-uuid", 42);
    const auto mainThread = std::this_thread::get_id();
    HttpManager& http = HttpManager::Instance();
    // Posts from inside a callback while "second" is already queued, so "third" must line up
    // behind it. The thread check is returned as the callback's result, not asserted here.
    const auto onWorker = [&](const Json&) {
        http.Post(kPath, Word("third"));
        return std::this_thread::get_id() != mainThread;
    };
    http.Post(kPath, Word("first"), onWorker, {}, HttpManager::CallbackKind::kAsync);
    http.Post(kPath, Word("second"),
              [&](const Json& reply) { return reply["flg"] == "1" && std::this_thread::get_id() == mainThread; });
    ASSERT_TRUE(FinishRequests());

    std::vector<std::string> words;
    std::set<std::string> ids;
    server::RequestRecord last;
    for (const auto& request : Server().Requests()) {
        if (request.path != kPath) continue;
        words.push_back(request.param["word"]);
        ids.insert(TextAt(request.param, "request_id"));
        last = request;
    }
    EXPECT_THAT(words, ElementsAre("first", "second", "third"));
    EXPECT_EQ(ids.size(), 3U) << "each call has an id of its own";
    const std::string id = TextAt(last.param, "request_id");
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));
    // Comparing the whole text also pins the key order: posted fields first, then the added ones.
    // Only the id varies, so it is spliced in.
    EXPECT_EQ(DumpJson(last.param),
              R"({"word":"third","word_kind":"1","uuid":"my-uuid","os_type":2,"request_id":")" + id + R"("})");
    EXPECT_THAT(last.userAgent,
                testing::MatchesRegex(R"(veltrune/1\.0\.0\(.+; .+\)/QUORVANT_UA/Android/veltrune_ver1:.+:.+:42)"));
    // Counted from the end, the colon-separated pieces are 42, one more, then the encrypted id at
    // index 2.
    EXPECT_EQ(AESCrypto::DecryptAesBase64(Split(last.userAgent, ':').rbegin()[2]), "42");
}

TEST_F(HttpManagerTest, TheUserAgentNamesThePlayerOnceKnownAndTheNewOneAfterATransfer) {
    Account::Set("", 0);
    UserAgent::Reset();
    EXPECT_TRUE(UserAgent::MakeUserAgent().ends_with(")/QUORVANT_UA/Android"));
    Account::Set("first", 7);
    EXPECT_TRUE(UserAgent::MakeUserAgent().ends_with(":7"));
    // A named agent is kept: it still ends in 7 after the account changes to 8, until Reset. The
    // nameless one was not kept, since 7 showed up without a Reset.
    Account::Set("second", 8);
    EXPECT_TRUE(UserAgent::MakeUserAgent().ends_with(":7"));
    UserAgent::Reset();
    const std::string agent = UserAgent::MakeUserAgent();
    EXPECT_TRUE(agent.ends_with(":8"));
    EXPECT_EQ(AESCrypto::DecryptAesBase64(Split(agent, ':').rbegin()[2]), "8");
}

TEST_F(HttpManagerTest, AReplacedManagerLeavesItsWorkersSafe) {
    // This call may still be under way when its manager is released. Its false result must not
    // reach the new manager's FinishRequests.
    HttpManager::Instance().Post(kPath, Word("old"), [](const Json&) { return false; });
    HttpManager::DelInstance();
    Singletons::ReleaseRetired();
    HttpManager::Instance().Post(kPath, Word("new"));
    EXPECT_TRUE(FinishRequests());
}

TEST_F(HttpManagerTest, QuittingDoesNotWaitForAStalledServer) {
    // Set before the second Start so that the restarted game uses it. There is no assertion: a
    // Quit that waited for the answer would hang here for an hour.
    Options().timeout = std::chrono::hours(1);
    Start("");
    Server().Inject(kPath, Fault::Stall());
    HttpManager::Instance().Post(kPath, Word("a"));
    Quit();
}

TEST(ThreadManagerTest, ACallbackRunsOnceAfterItsThreadUnlessReplacedOrRemoved) {
    constexpr auto kKind = ThreadManager::ThreadKind::kEnemyAI;
    ThreadManager& threads = ThreadManager::Instance();
    std::string calls;
    const auto untilStopped = [] {
        while (!ThreadManager::StopToken().stop_requested()) std::this_thread::yield();
    };
    // Starting at zero, it holds the second thread open, so the first Update is certain to find no
    // finished callback.
    std::binary_semaphore mayEnd(0);
    threads.ThreadStart(kKind, untilStopped, [&] { calls += "replaced"; });
    threads.ThreadStart(kKind, [&] { mayEnd.acquire(); }, [&] { calls += "latest"; });
    threads.Update();
    EXPECT_EQ(calls, "");
    mayEnd.release();
    while (threads.IsAlive(kKind)) std::this_thread::yield();
    threads.Update();
    // A second Update would turn "latest" into "latestlatest" if a callback could run twice.
    threads.Update();

    threads.ThreadStart(kKind, untilStopped, [&] { calls += "removed"; });
    threads.RemoveThread(kKind);
    threads.Update();
    EXPECT_FALSE(threads.Contains(kKind));
    EXPECT_EQ(calls, "latest");
    // Stops the threads while the locals captured by reference still exist.
    threads.StopAll();
}

}  // namespace
}  // namespace veltrune
