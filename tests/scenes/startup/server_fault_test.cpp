#include <gmock/gmock.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "engine/storage/storage.h"
#include "server/local_server.h"
#include "support/drive_process.h"
#include "support/temp_folder.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// Waits up to two minutes.
void WaitFor(const std::function<bool()>& condition) {
    for (int wait = 0; !condition() && wait < 1200; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

/// Plays the script in the game's own tool, on a data folder whose built-in server is spoiled, and waits for the end.
std::string Play(const fs::path& folder, const std::string& script) {
    DriveProcess drive(folder, {}, script);
    WaitFor([&] { return !drive.IsRunning(); });
    EXPECT_TRUE(drive.Succeeded()) << drive.Output();
    return drive.Output();
}

void Spoil(const fs::path& file, bool isFolder = false) {
    fs::create_directories(file.parent_path());
    if (isFolder) {
        fs::create_directories(file / "in the way");
    } else {
        std::ofstream(file) << "{\"signing_key\": \"half a";
    }
}

struct Spoilt {
    const char* what;
    /// Relative to the data folder.
    const char* path;
    bool isFolder;
};

class ServerFaultTest : public testing::TestWithParam<Spoilt> {
protected:
    TempFolder folder;
};

// The window used to close at once with one line on standard error.
TEST_P(ServerFaultTest, TheWindowSaysWhyTheServerWouldNotStartAndOffersOnlyToQuit) {
    Spoil(folder.Path() / GetParam().path, GetParam().isFolder);
    const std::string shot = (folder.Path() / "fault.png").string();
    Play(folder.Path(), "wait text サーバーを起動できないため\nframes 30\nshot " + shot + "\n");
    EXPECT_TRUE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Each, ServerFaultTest,
                         testing::Values(Spoilt{"server_folder", "Server", false},
                                         Spoilt{"profile", "Server/profile.json", true}),
                         [](const testing::TestParamInfo<Spoilt>& info) { return std::string(info.param.what); });

TEST(DamagedKeysTest, AreSetAsideAndMadeAnewAndThePlayerGoesOnWithTheSameFolder) {
    const TempFolder folder;
    const fs::path keys = folder.Path() / "Server" / "keys.json";
    Spoil(keys);
    const std::string shot = (folder.Path() / "keys.png").string();
    const std::string output = Play(folder.Path(), "wait text 鍵ファイルが壊れている\nframes 30\nshot " + shot +
                                                       "\ntap \"作り直す\"\nwait scene TitleScene\ntap TouchField\n"
                                                       "wait object PlayerNameInputPopup/Popup/OKButton\n");
    EXPECT_THAT(output, testing::HasSubstr("cannot read the keys"));
    EXPECT_TRUE(fs::exists(fs::path(keys) += ".damaged"));
    ASSERT_TRUE(fs::is_regular_file(keys));
    EXPECT_EQ(std::ifstream(keys).get(), '{');
}

// A second start that failed again kept only the line and the system's code: a database found damaged once the keys
// had been made anew lost its offer of a fresh start, and the window could only quit. Its text named
// "server.db.damaged" even where an earlier one had taken that name, and the file went elsewhere.
TEST(DamagedKeysAndDatabaseTest, EachIsOfferedAnewInTurnAndTheTextNamesTheFileThatIsKept) {
    const TempFolder folder;
    const fs::path server = folder.Path() / "Server";
    const fs::path keys = fs::path(Storage::ContentPath()).parent_path() / "test-keys";
    server::LocalServer({.dataFolder = server, .contentFolder = Storage::ContentPath() + "/server", .keyFolder = keys});
    const fs::path database = server / "server.db";
    fs::resize_file(database, fs::file_size(database) / 2);
    std::ofstream(fs::path(database) += ".damaged") << "an earlier one";
    Spoil(server / "keys.json");
    const char* shots = std::getenv("VELTRUNE_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : folder.Path()) / "DamagedAgain.png";
    Play(folder.Path(), fmt::format("wait text 鍵ファイルが壊れている\ntap \"作り直す\"\n"
                                    "wait text server.db.damaged-2として残し\nframes 30\nshot {}\n"
                                    "tap \"新しく始める\"\nwait scene TitleScene\nframes 30\n",
                                    shot.string()));
    EXPECT_TRUE(fs::exists(server / "keys.json.damaged"));
    EXPECT_TRUE(fs::exists(fs::path(database) += ".damaged-2"));
    std::string earlier;
    std::getline(std::ifstream(fs::path(database) += ".damaged"), earlier);
    EXPECT_EQ(earlier, "an earlier one");
}

/// What became of the database after a start that made an account.
enum class DatabaseDamage { kHalved, kRandom, kText };
constexpr const char* kDatabaseDamageNames[] = {"halved", "random", "text"};

// The window used to splice in SQLite's own words, blame free space and permissions, and send the player to restore a
// copy that the game never keeps, with no way on but to quit.
class DamagedDatabaseTest : public testing::TestWithParam<DatabaseDamage> {
protected:
    void Spoil(const fs::path& file) const {
        const auto size = fs::file_size(file);
        ASSERT_GT(size, 4096U);
        if (GetParam() == DatabaseDamage::kHalved) return fs::resize_file(file, size / 2);
        std::ofstream bytes(file, std::ios::binary | std::ios::trunc);
        if (GetParam() == DatabaseDamage::kText) {
            bytes << "{\"signing_key\": \"half a";
            return;
        }
        std::mt19937 noise(7);
        for (uintmax_t at = 0; at < size; ++at) bytes.put(static_cast<char>(noise()));
    }

    TempFolder folder;
};

TEST_P(DamagedDatabaseTest, IsToldInTheGamesWordsAndSetAsideWithConsentForAFreshStart) {
    const fs::path server = folder.Path() / "Server";
    const fs::path database = server / "server.db";
    // Made by a server of the test's own, with the keys that all of this build's throw-away servers share.
    const fs::path keys = fs::path(Storage::ContentPath()).parent_path() / "test-keys";
    server::LocalServer({.dataFolder = server, .contentFolder = Storage::ContentPath() + "/server", .keyFolder = keys});
    fs::copy_file(keys / "keys.json", server / "keys.json");
    Spoil(database);
    const char* shots = std::getenv("VELTRUNE_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : folder.Path()) / "DamagedDatabase.png";
    Play(folder.Path(), fmt::format("wait text データベース（server.db）が\nframes 30\nshot {}\n"
                                    "tap \"新しく始める\"\nwait scene TitleScene\nframes 30\n",
                                    shot.string()));
    EXPECT_TRUE(fs::exists(fs::path(database) += ".damaged"));
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedDatabaseTest,
                         testing::Values(DatabaseDamage::kHalved, DatabaseDamage::kRandom, DatabaseDamage::kText),
                         [](const testing::TestParamInfo<DatabaseDamage>& info) {
                             return std::string(kDatabaseDamageNames[static_cast<size_t>(info.param)]);
                         });

/// Where the second copy of the game is pointed: at the folder's own server, or at the first copy's as a shared one.
struct SecondCopy {
    const char* what;
    bool isJoiningTheFirst;
};

class SecondCopyTest : public testing::TestWithParam<SecondCopy> {
protected:
    TempFolder folder;
};

// The second copy used to blame the folder and advise restoring files, which would take the first one's account back
// in time; joined to the first one's server it said nothing at all, and the two wrote over each other's files.
TEST_P(SecondCopyTest, IsToldThatAnotherCopyUsesTheFolderAndNothingElse) {
    const fs::path title = folder.Path() / "title.png";
    // Plays on at the title until it is killed.
    DriveProcess first(folder.Path(), {},
                       fmt::format("wait scene TitleScene\nshot {}\nframes 1000000\n", title.string()),
                       folder.Path() / "first");
    WaitFor([&] { return fs::exists(title) || !first.IsRunning(); });
    ASSERT_TRUE(fs::exists(title)) << first.Output();

    const char* shots = std::getenv("VELTRUNE_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : folder.Path()) / fmt::format("SecondCopy-{}.png", GetParam().what);
    const fs::path profile = GetParam().isJoiningTheFirst ? folder.Path() / "Server" / "profile.json" : fs::path();
    DriveProcess second(folder.Path(), profile,
                        fmt::format("wait text 別に起動しているゲーム\nframes 30\nshot {}\nbuttons\n", shot.string()),
                        folder.Path() / "second");
    WaitFor([&] { return !second.IsRunning(); });
    EXPECT_TRUE(second.Succeeded()) << second.Output();
    EXPECT_THAT(second.Output(), testing::Not(testing::HasSubstr("リトライ")));
    EXPECT_TRUE(first.IsRunning()) << first.Output();
}

INSTANTIATE_TEST_SUITE_P(Each, SecondCopyTest,
                         testing::Values(SecondCopy{"own_server", false}, SecondCopy{"first_copys_server", true}),
                         [](const testing::TestParamInfo<SecondCopy>& info) { return std::string(info.param.what); });

enum class Blocker { kReadOnly, kFullDisk };
/// What an earlier start left in the server's folder.
enum class Left { kNothing, kKeys, kEverything };

/// What stops even root from writing the server's folder.
struct Obstacle {
    const char* what;
    Blocker blocker;
    Left left;
    /// The message's first words.
    const char* text;
};

const Obstacle kObstacles[] = {
    {"read_only_at_first_start", Blocker::kReadOnly, Left::kNothing, "データフォルダに書き込めないため"},
    {"read_only_after_a_start", Blocker::kReadOnly, Left::kEverything, "データフォルダに書き込めないため"},
    {"full_disk_for_the_keys", Blocker::kFullDisk, Left::kNothing, "端末の空き容量が足りないため"},
    {"full_disk_for_the_database", Blocker::kFullDisk, Left::kKeys, "端末の空き容量が足りないため"},
    {"full_disk_after_a_start", Blocker::kFullDisk, Left::kEverything, "端末の空き容量が足りないため"},
};

class ServerDiskTest : public testing::TestWithParam<Obstacle> {
protected:
    void SetUp() override {
        if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    }

    /// Lays the obstacle over the server's folder, keeping what an earlier start left there.
    void Block() {
        const fs::path server = folder.Path() / "Server";
        if (GetParam().left != Left::kNothing) Play(folder.Path(), "wait scene TitleScene\n");
        if (GetParam().left == Left::kKeys) {
            for (const char* made : {"server.db", "profile.json"}) ASSERT_TRUE(fs::remove(server / made));
        }
        fs::create_directories(server);
        if (GetParam().blocker == Blocker::kReadOnly) {
            mount.emplace(TestMount::ReadOnly(server));
            return;
        }
        const fs::path kept = folder.Path() / "Kept";
        fs::rename(server, kept);
        mount.emplace(TestMount::SmallDisk(server, 1 << 20));
        fs::copy(kept, server, fs::copy_options::recursive);
        mount->Fill();
    }

    void Mend() {
        if (GetParam().blocker == Blocker::kReadOnly) {
            mount.reset();
        } else {
            mount->Empty();
        }
    }

    TempFolder folder;
    std::optional<TestMount> mount;
};

// The window used to close at once, or to blame a damaged file for a full disk.
TEST_P(ServerDiskTest, TheWindowSaysWhatToMendAndTheServerStartsOnceItIs) {
    Block();
    // A picture for a person to look at, where one is wanted.
    const char* shots = std::getenv("VELTRUNE_SHOTS");
    const fs::path shot = (shots ? fs::path(shots) : folder.Path()) / fmt::format("ServerDisk-{}.png", GetParam().what);
    const fs::path mended = folder.Path() / "mended";
    fs::remove(shot);
    DriveProcess drive(
        folder.Path(), {},
        fmt::format("wait text {}\nframes 30\nshot {}\nwait file {}\ntap \"リトライ\"\n"
                    "wait scene TitleScene\ntap TouchField\nwait object PlayerNameInputPopup/Popup/OKButton\n",
                    GetParam().text, shot.string(), mended.string()));
    WaitFor([&] { return fs::exists(shot) || !drive.IsRunning(); });
    ASSERT_TRUE(fs::exists(shot)) << drive.Output();
    Mend();
    std::ofstream{mended};
    WaitFor([&] { return !drive.IsRunning(); });
    EXPECT_TRUE(drive.Succeeded()) << drive.Output();
}

INSTANTIATE_TEST_SUITE_P(Each, ServerDiskTest, testing::ValuesIn(kObstacles),
                         [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veltrune
