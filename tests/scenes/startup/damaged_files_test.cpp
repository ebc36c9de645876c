#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "engine/scene/scenes.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage.h"
#include "support/battle_driver.h"
#include "support/journey_test.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// A kind of file that the client keeps in its data folder; the first file whose path matches is damaged.
struct Kept {
    const char* what;
    const char* pattern;
};

const Kept kKeptFiles[] = {
    {"preferences", "Preferences\\.json"},
    {"preferences copy", "Preferences\\.json\\.last"},
    {"protected preferences", "Protected\\.json"},
    {"protected preferences copy", "Protected\\.json\\.last"},
    {"device id", "DeviceId"},
    {"folder lock", "InUse\\.lock"},
    {"owner of the folder's account", "Servers/Owner"},
    {"battle scene snapshot", "dNEPsGxWqju364Cc6NJu7KaMTawKQB3m\\.dat"},
    {"battle manager snapshot", "fVM7Yu75v35T9CwJyvQdNKXhjrCn2tnv\\.dat"},
    {"own player snapshot", "cyZWVinqgdCsqcyQjqLM6uQDyBGk7Dar\\.dat"},
    {"opponent snapshot", "3TiSXk9SFRgLQwN8XKzcy4VB2xBNeta7\\.dat"},
    {"slot snapshots", "ftHZ7JYAJcm3Bun5jKRsCKzK7guDX7Ha\\.dat"},
    {"battle log snapshot", "z2TY6vFuAY3sSyh2KDJbHv2REjNBYSvJ\\.dat"},
    {"thinking time", "KXfziNzgd2Qt5nuDqZsvSyhgeUNGwyVS\\.dat"},
    {"sent move count", "ikAN6Fm96w5tEzZmkqqWFh2YT8kWY7cv\\.dat"},
    {"battle totals", "cWyKHs8wXZfjTc5RHJbyHpJcmL3jy2bR\\.dat"},
    {"computer's memory", "Xv60pzwf426BF3veyPk041jwTOWIYZO8\\.jmb"},
    {"other saved record", "[0-9a-f]{32}\\.dat"},
    {"table times", "DataTable/UpdateTimeList\\.dat"},
    {"card table", "DataTable/card_master\\.dat"},
    {"any table", "DataTable/[a-z_]+\\.dat"},
    {"bundle manifest", "AssetBundle/[0-9]+/Manifest\\.json"},
    {"bundle revision", "AssetBundle/[0-9]+/Revision\\.dat"},
    {"bundle", "AssetBundle/[0-9]+/[0-9a-f]{32}"},
    {"sound manifest", "Sound/Manifest\\.json"},
    {"sound key check", "Sound/auth"},
    {"sound configuration", "Sound/[0-9a-z_]+\\.acf"},
    {"sound bank", "Sound/[0-9A-Za-z]+\\.acb"},
    {"first sound list", "Sound/InitialSoundList\\.txt"},
    {"downloaded sound", "Sound/[0-9a-f]{32}"},
    {"scenario manifest", "Scenario/Manifest\\.json"},
    {"scenario", "Scenario/[0-9a-f]{32}"},
};

/// Garbled: a run of bytes in the middle is overwritten; random: every byte is, control characters among them.
enum class Damage { kEmpty, kHalf, kGarbled, kRandom };
constexpr Damage kDamages[] = {Damage::kEmpty, Damage::kHalf, Damage::kGarbled, Damage::kRandom};

void Spoil(const fs::path& file, Damage damage) {
    const auto size = fs::file_size(file);
    if (damage == Damage::kEmpty) return fs::resize_file(file, 0);
    if (damage == Damage::kHalf) return fs::resize_file(file, size / 2);
    if (damage == Damage::kRandom) {
        std::mt19937 bytes(static_cast<uint32_t>(size));
        std::string noise(size, '\0');
        for (char& byte : noise) byte = static_cast<char>(bytes());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
        return;
    }
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    stream.seekp(static_cast<std::streamoff>(size / 3));
    for (uint64_t at = size / 3; at < std::min(size, size / 3 + 24); ++at) stream.put(static_cast<char>(0xA5 ^ at));
}

/// The files of a data folder, the server's own aside, relative to it and in order.
std::vector<std::string> FilesOf(const fs::path& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_regular_file() && !name.starts_with("Server/")) files.push_back(name);
    }
    std::ranges::sort(files);
    return files;
}

class DamagedFilesTest : public JourneyTest {
protected:
    /// Plays until the data folder holds everything it keeps, an interrupted battle included, and keeps a copy.
    void Settle() {
        StartAsVeteran("TitleScene");
        TouchTitleToHome();
        BattleDriver battle(*this);
        BattleDriver::LogIn(*this);
        battle.Start({});
        battle.Exchange();
        battle.WaitForMove();
        Quit();
        for (const std::string& file : FilesOf(DataFolder())) {
            fs::create_directories((_settled.Path() / file).parent_path());
            fs::copy_file(DataFolder() / file, _settled.Path() / file);
        }
    }

    /// The lock stays as it is held: a lock's file put in its place would be another folder's.
    void Restore() {
        Quit();
        for (const std::string& file : FilesOf(DataFolder())) {
            if (file != kLock) fs::remove(DataFolder() / file);
        }
        for (const std::string& file : FilesOf(_settled.Path())) {
            if (file == kLock) continue;
            fs::create_directories((DataFolder() / file).parent_path());
            fs::copy_file(_settled.Path() / file, DataFolder() / file);
        }
    }

    /// Goes from the title to home, giving up an interrupted battle and accepting each download on the way. A new
    /// device stops where it is asked for a name.
    void TouchTitleToHome(bool isNew = false) {
        WaitScene("TitleScene");
        Tap("TouchField");
        GoOnToHome(isNew);
    }

    /// The rest of `TouchTitleToHome`, once the login has begun.
    void GoOnToHome(bool isNew = false) {
        while (true) {
            WaitUntil(
                [] {
                    return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload) || CanTap(kGiveUp) ||
                           CanTap(kName) || IsDamagedBattleTold();
                },
                "home, a download, an interrupted battle, a battle that cannot be resumed or the name");
            if (CanTap(kName)) {
                EXPECT_TRUE(isNew) << "a veteran was asked for a name";
                return;
            }
            if (Scenes::CurrentName() == "HomeScene") {
                EXPECT_FALSE(isNew) << "a new device went home";
                return WaitIdle();
            }
            if (IsDamagedBattleTold()) {
                Tap(kMessageClose);
                WaitGone("CommonPopup");
            } else if (CanTap(kDownload)) {
                Tap(kDownload);
                WaitGone("ConfirmDownloadPopup");
            } else {
                Tap(kGiveUp);
                WaitGone("BattleRestartCheckPopup");
            }
        }
    }

    static bool IsDamagedBattleTold() {
        return CanTap(kMessageClose) &&
               Text("CommonPopup/Popup/Label").starts_with("前回のバトルの途中経過が壊れていて");
    }

    static constexpr char kMessageClose[] = "CommonPopup/Popup/CloseButton";
    static constexpr char kLock[] = "InUse.lock";
    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
    static constexpr char kGiveUp[] = "BattleRestartCheckPopup/Popup/CloseButton";
    static constexpr char kName[] = "PlayerNameInputPopup/Popup/OKButton";

    TempFolder _settled;
};

class DamagedFileTest : public DamagedFilesTest, public testing::WithParamInterface<Kept> {};

TEST_P(DamagedFileTest, TheGameStillReachesHome) {
    Settle();
    const std::vector<std::string> files = FilesOf(_settled.Path());
    const std::regex pattern(GetParam().pattern);
    const auto file =
        std::ranges::find_if(files, [&](const std::string& name) { return std::regex_match(name, pattern); });
    ASSERT_NE(file, files.end()) << "the data folder holds no " << GetParam().what;
    for (const Damage damage : kDamages) {
        SCOPED_TRACE(testing::Message() << *file << ", damage " << static_cast<int>(damage));
        Restore();
        Spoil(DataFolder() / *file, damage);
        Start("TitleScene");
        TouchTitleToHome();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedFileTest, testing::ValuesIn(kKeptFiles),
                         [](const testing::TestParamInfo<Kept>& info) {
                             std::string name = info.param.what;
                             std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// With both copies of its identity damaged, the device used to send the player to a transfer with the id and password
// that only those copies held, and to offer a new account as the way on.
TEST_F(DamagedFilesTest, AnAccountLostWithItsCopyIsOfferedBackByTheBuiltInServer) {
    Settle();
    const std::string playerId =
        ProtectedStorage::ReadString((_settled.Path() / "Protected.json").string(), DataManager::kPLAYERIDKey);
    ASSERT_FALSE(playerId.empty());
    for (const Damage damage : kDamages) {
        SCOPED_TRACE(testing::Message() << "damage " << static_cast<int>(damage));
        Restore();
        for (const char* file : {"Protected.json", "Protected.json.last"}) Spoil(DataFolder() / file, damage);
        Start("TitleScene");
        WaitScene("TitleScene");
        Tap("TouchField");
        WaitText("内蔵サーバーに残っています");
        EXPECT_THAT(Text("Popup/Label"), testing::HasSubstr(playerId));
        Snap("kept-account");
        TapText("取り戻す");
        WaitText("取り戻しました");
        Frames(15);
        Snap("kept-account-taken-back");
        Tap(kMessageClose);
        GoOnToHome();
        EXPECT_EQ(DataManager::Instance().GetPlayerId(), playerId);
        EXPECT_EQ(UserData::Instance().GetValue()->_playerId, playerId);
    }
}

TEST_F(DamagedFilesTest, DecliningTheKeptAccountLeavesATransferOrANewOne) {
    Settle();
    Restore();
    for (const char* file : {"Protected.json", "Protected.json.last"}) Spoil(DataFolder() / file, Damage::kRandom);
    Start("TitleScene");
    WaitScene("TitleScene");
    Tap("TouchField");
    WaitText("内蔵サーバーに残っています");
    Tap("Popup/CloseButton");
    WaitText("引き継げます");
    Snap("lost-account");
    Tap("CommonButtonPopup/Popup/CloseButton");
    WaitGone("CommonButtonPopup");
    Tap("OptionButton");
    Tap("TitleOptionPopup/Popup/AccountButton");
    WaitObject("TransferPopup");
    Back();
    WaitGone("TransferPopup");
    Tap("TouchField");
    WaitText("内蔵サーバーに残っています");
    Tap("Popup/CloseButton");
    WaitText("引き継げます");
    TapText("新しく始める");
    WaitObject(kName);
    // The new account hides the old one on this installation, should it be lost in its turn.
    const auto kept = Server().FindKeptAccount(Storage::DeviceId());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->playerId, DataManager::Instance().GetPlayerId());
}

TEST_F(DamagedFilesTest, EveryKeptFileIsInTheTable) {
    Settle();
    for (const std::string& file : FilesOf(_settled.Path())) {
        EXPECT_TRUE(std::ranges::any_of(kKeptFiles, [&](const Kept& kept) {
            return std::regex_match(file, std::regex(kept.pattern));
        })) << file;
    }
}

}  // namespace
}  // namespace veltrune
