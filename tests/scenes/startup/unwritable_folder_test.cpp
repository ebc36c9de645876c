#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "support/journey_test.h"
#include "support/test_mount.h"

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

/// Who taps the title on a disk that has just filled, and what awaits them once there is room again.
struct Arrival {
    const char* who;
    bool isVeteran;
    /// Whether the installation's id is kept already, as it is once any call has gone out.
    bool hasDeviceId;
};

class FullDiskAtLoginTest : public JourneyTest, public testing::WithParamInterface<Arrival> {};

// The login used to end in 「予期せぬエラー」 with only 閉じる, as if the server were at fault; and a device that had
// still to keep its id was left on the title, its tap undone.
TEST_P(FullDiskAtLoginTest, SaysTheDeviceHasNoRoomAndGoesOnWhenRetriedWithOneAccount) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // A device of its own, so that the server's folder keeps its room.
    UseDevice("phone");
    if (GetParam().isVeteran) InstallVeteran();
    const fs::path device = DataFolder();
    const fs::path kept = device.parent_path() / "kept";
    fs::create_directories(device);
    if (GetParam().hasDeviceId) std::ofstream(device / "DeviceId") << "0b6d8f5e54c44f4e9a3c7d1f0e2b9a11";
    fs::rename(device, kept);
    TestMount disk = TestMount::SmallDisk(device, 64 << 20);
    fs::copy(kept, device, fs::copy_options::recursive);
    const auto accounts = [this] {
        return Server().With([](server::Context& context) {
            return context.db.Value<int64_t>("SELECT COUNT(*) FROM accounts").value_or(0);
        });
    };
    const int64_t before = accounts();
    Start("TitleScene");
    WaitScene("TitleScene");
    disk.Fill();
    Tap("TouchField");
    WaitText("端末の空き容量が足りないため");
    // Only a call whose reply could not be kept is logged as failed.
    if (GetParam().hasDeviceId) ExpectErrors("not kept by the device");
    Frames(30);
    Snap(std::string("full-disk-") + GetParam().who);
    disk.Empty();
    TapText("リトライ");
    if (GetParam().isVeteran) {
        GoOnToHome();
    } else {
        WaitObject("PlayerNameInputPopup/Popup/OKButton");
    }
    EXPECT_EQ(accounts(), before + (GetParam().isVeteran ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Each, FullDiskAtLoginTest,
                         testing::Values(Arrival{"new_player", false, true}, Arrival{"veteran", true, true},
                                         Arrival{"without_a_device_id", true, false}),
                         [](const testing::TestParamInfo<Arrival>& info) { return std::string(info.param.who); });

}  // namespace
}  // namespace veltrune
