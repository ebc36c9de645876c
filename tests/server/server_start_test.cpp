#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <system_error>

#include "engine/storage/storage.h"
#include "server/local_server.h"
#include "support/refused_locks.h"
#include "support/sanitizers.h"
#include "support/server_process.h"
#include "support/temp_folder.h"

namespace veltrune::server {
namespace {

using testing::HasSubstr;

bool EndedWithError(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 1; }

// A pool started thread by thread waited, when one could not be made, for those already made, which were never told
// to stop: the server neither listened nor ended, and ignored SIGTERM.
TEST(ServerStartTest, ThreadsThatCannotBeHadEndTheServerWithALine) {
    if (kIsAddressChecked) GTEST_SKIP() << "the address checker maps more than the limit before main";
    const TempFolder data;
    // Each thread's stack is 8 MiB of address space: a few dozen fill the limit.
    ServerProcess server(data.Path(), {.addressSpaceMiB = 512, .arguments = {"--threads", "256"}});
    EXPECT_FALSE(server.AwaitListening());
    EXPECT_TRUE(EndedWithError(server.Stop())) << server.Output();
    EXPECT_THAT(server.Output(), HasSubstr("cannot start the server's threads"));
}

// On a folder that takes no locks a second server ran beside the first, each writing over the other, without a word.
TEST(ServerStartTest, AFolderThatTakesNoLocksIsRefusedWithTheReason) {
    const TempFolder data;
    const RefusedLocks refused;
    try {
        const LocalServer server({.dataFolder = data.Path(), .contentFolder = Storage::ContentPath() + "/server"});
        FAIL() << "the server started";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_lock_available);
        EXPECT_THAT(error.what(), HasSubstr("takes no locks"));
    }
}

TEST(ServerStartTest, ASecondServerOnOneFolderIsToldTheFolderIsInUse) {
    const TempFolder data;
    ServerProcess first(data.Path());
    ASSERT_TRUE(first.AwaitListening()) << first.Output();
    ServerProcess second(data.Path());
    EXPECT_FALSE(second.AwaitListening());
    EXPECT_THAT(second.Output(), HasSubstr("another server is using"));
}

}  // namespace
}  // namespace veltrune::server
