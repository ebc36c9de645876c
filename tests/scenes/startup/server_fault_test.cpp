#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/drive_process.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// Plays the script in the game's own tool, on a data folder whose built-in server is spoiled, and waits for the end.
std::string Play(const fs::path& folder, const std::string& script) {
    DriveProcess drive(folder, {}, script);
    for (int wait = 0; drive.IsRunning() && wait < 1200; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
                         testing::Values(Spoilt{"database", "Server/server.db", false},
                                         Spoilt{"server_folder", "Server", false},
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

}  // namespace
}  // namespace veltrune
