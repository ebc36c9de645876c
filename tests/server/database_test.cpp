#include "server/database.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "support/temp_folder.h"

namespace veltrune::server {
namespace {

// A work after a stored change that threw went up as the call's failure, though the change was stored, and the works
// queued after it were never done: a relay kept a leave that the stored rows had undone, a count of attempts missed
// one.
TEST(DatabaseTest, EachWorkAfterAStoredChangeIsDoneThoughOneBeforeItThrows) {
    const TempFolder folder;
    Database db((folder.Path() / "server.db").string());
    db.Script("CREATE TABLE made (n INTEGER)");
    std::vector<int> done;
    {
        Database::Transaction transaction(db);
        db.Run("INSERT INTO made VALUES (1)");
        db.AfterCommit([&] { done.push_back(1); });
        db.AfterCommit([] { throw std::runtime_error("the room is gone\n[error] forged"); });
        db.AfterCommit([&] { done.push_back(3); });
        EXPECT_NO_THROW(transaction.Commit());
    }
    EXPECT_EQ(done, (std::vector<int>{1, 3}));
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM made"), 1);
    const std::vector<std::string> errors = Log::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors.front(), testing::HasSubstr("the room is gone\\x0a[error] forged")) << "on one plain line";
    // None is kept for the next transaction.
    {
        Database::Transaction transaction(db);
        db.Run("INSERT INTO made VALUES (2)");
        transaction.Commit();
    }
    EXPECT_EQ(done.size(), 2u);
}

}  // namespace
}  // namespace veltrune::server
