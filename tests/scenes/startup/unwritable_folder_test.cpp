#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "support/journey_test.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// Something in the data folder that stands where the game must write.
struct Obstacle {
    const char* what;
    /// Relative to the data folder.
    const char* path;
    /// A plain file in place of a folder, where the others put a folder in place of a file.
    bool isFile = false;
};

const Obstacle kObstacles[] = {
    {"device_id", "DeviceId"},
    {"preferences", "Preferences.json"},
    {"protected_preferences", "Protected.json"},
    {"table_times", "DataTable/UpdateTimeList.dat"},
    {"table_folder", "DataTable", true},
};

class UnwritableFolderTest : public JourneyTest, public testing::WithParamInterface<Obstacle> {
protected:
    int64_t Accounts() {
        return Server().With([](server::Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM accounts").value_or(0);
        });
    }
};

TEST_P(UnwritableFolderTest, TheTitleSaysSoAtEachTapAndRegistersNothing) {
    InstallVeteran();
    const fs::path path = DataFolder() / GetParam().path;
    fs::remove_all(path);
    if (GetParam().isFile) {
        std::ofstream(path) << "in the way";
    } else {
        fs::create_directories(path / "in the way");
    }
    const int64_t accounts = Accounts();
    Start("TitleScene");
    for (int tap = 0; tap < 3; ++tap) {
        WaitScene("TitleScene");
        Tap("TouchField");
        WaitText("書き込めないため");
        Snap("unwritable");
        Tap("CommonPopup/Popup/CloseButton");
        WaitGone("CommonPopup");
    }
    EXPECT_EQ(Accounts(), accounts);
}

INSTANTIATE_TEST_SUITE_P(Each, UnwritableFolderTest, testing::ValuesIn(kObstacles),
                         [](const testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.what); });

using FirstStartTest = JourneyTest;

TEST_F(FirstStartTest, ASoundCopyThatFailsSaysWhyAndGoesOnOnceTheWayIsClear) {
    const fs::path sound = DataFolder() / "Sound";
    fs::create_directories(DataFolder());
    std::ofstream(sound) << "in the way";
    Start();
    WaitText("データを保存できません");
    Frames(30);
    Snap("sound-copy");
    fs::remove(sound);
    TapText("リトライ");
    WaitScene("TitleScene");
    EXPECT_TRUE(fs::is_directory(sound));
}

}  // namespace
}  // namespace veltrune
