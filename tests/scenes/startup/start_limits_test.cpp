#include <fcntl.h>
#include <gmock/gmock.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/embedded_server.h"
#include "engine/storage/storage_errors.h"
#include "server/database.h"
#include "server/server_keys.h"
#include "support/drive_process.h"
#include "support/journey_test.h"
#include "support/refused_locks.h"
#include "support/sanitizers.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

/// Lowers the soft limit of the memory that the process may map for as long as it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        getrlimit(RLIMIT_AS, &_before);
        rlimit lowered = _before;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &_before); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit _before{};
};

/// Gives each thread made while it lives a stack of this many bytes.
class ThreadStacks {
public:
    explicit ThreadStacks(size_t bytes) {
        pthread_getattr_default_np(&_before);
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, bytes);
        pthread_setattr_default_np(&attributes);
        pthread_attr_destroy(&attributes);
    }
    ~ThreadStacks() {
        pthread_setattr_default_np(&_before);
        pthread_attr_destroy(&_before);
    }
    ThreadStacks(const ThreadStacks&) = delete;
    ThreadStacks& operator=(const ThreadStacks&) = delete;

private:
    pthread_attr_t _before{};
};

/// What the process maps now.
rlim_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:")) return static_cast<rlim_t>(std::stoll(line.substr(7))) * 1024;
    }
    return 0;
}

/// Takes every descriptor that the process may still open, for as long as it lives.
class DescriptorsTaken {
public:
    DescriptorsTaken() {
        getrlimit(RLIMIT_NOFILE, &_before);
        int highest = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        }
        rlimit lowered = _before;
        lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &lowered);
        // The gaps below the limit too.
        for (int taken; (taken = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) _taken.push_back(taken);
    }
    ~DescriptorsTaken() {
        for (const int taken : _taken) close(taken);
        setrlimit(RLIMIT_NOFILE, &_before);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit _before{};
    std::vector<int> _taken;
};

/// What named a data folder that cannot be made, and what the player is then told to mend.
struct Naming {
    const char* what;
    /// The variable that names the folder; none for --data.
    const char* variable;
    /// Under the variable's folder.
    const char* below;
    const char* advice;
};

const Naming kNamings[] = {
    {"option", nullptr, "", "作れる場所のフォルダを--dataで"},
    {"xdg_data_home", "XDG_DATA_HOME", "veltrune", "XDG_DATA_HOMEの設定を直すか"},
    {"home", "HOME", ".local/share/veltrune", "HOMEの設定を直すか"},
};

class UnmadeFolderTest : public JourneyTest, public testing::WithParamInterface<Naming> {};

// The window opened and the game ended: only standard error said why, and named neither the setting nor --data.
TEST_P(UnmadeFolderTest, TheWindowNamesTheFolderAndTheSettingToMend) {
    // A file where a folder must be made: not even root can make one below it.
    const fs::path blocker = DataFolder() / "Devices";
    fs::create_directories(DataFolder());
    std::ofstream(blocker) << "in the way";
    std::optional<ScopedVariable> variable;
    std::optional<ScopedVariable> noXdg;
    ClientOptions chosen;
    if (GetParam().variable) {
        if (std::string(GetParam().variable) == "HOME") noXdg.emplace("XDG_DATA_HOME", "");
        variable.emplace(GetParam().variable, blocker.string());
        ChooseDataFolder(chosen);
        ASSERT_EQ(fs::path(chosen.dataFolder), blocker / GetParam().below);
        ASSERT_EQ(chosen.dataFolderSetting, GetParam().variable);
    }
    UseDevice("veltrune");
    Options().dataFolderSetting = chosen.dataFolderSetting;
    Start();
    WaitText("データフォルダを作れないため");
    WaitText(GetParam().advice);
    Frames(30);
    Snap(std::string("unmade-folder-") + GetParam().what);
    EXPECT_FALSE(fs::exists(blocker / "veltrune"));
}

INSTANTIATE_TEST_SUITE_P(Each, UnmadeFolderTest, testing::ValuesIn(kNamings),
                         [](const testing::TestParamInfo<Naming>& info) { return std::string(info.param.what); });

using UnlockableFolderTest = JourneyTest;

// On a network or user-space folder the lock failed with ENOLCK, and two copies of the game ran on one folder,
// each writing over the other's files, without a word.
TEST_F(UnlockableFolderTest, IsToldAndTheGameGoesNoFurther) {
    const RefusedLocks refused;
    Start();
    WaitText("ロックを");
    Frames(30);
    Snap("unlockable-folder");
    EXPECT_FALSE(IsTextShown("リトライ"));
    EXPECT_FALSE(fs::exists(DataFolder() / "DeviceId"));
    EXPECT_FALSE(fs::exists(DataFolder() / "Server"));
}

using StarvedServerTest = JourneyTest;

// The built-in server's pool is made thread by thread: when one could not be had, the window stayed black for good,
// nothing was logged, and SIGTERM went unheard.
TEST_F(StarvedServerTest, MemoryThatCannotBeHadIsToldAndARetryGoesOn) {
    if (kIsAddressChecked || kIsThreadChecked) GTEST_SKIP() << "the checkers map more than any such limit";
    {
        // Room for the client and one of the server's threads, whatever the machine's cores: the pool has two at
        // least. So large a stack is let go at once when its thread ends, and leaves the room to the client.
        constexpr size_t kStack = 64 << 20;
        const ThreadStacks stacks(kStack);
        const AddressSpaceLimit limit(MappedBytes() + kStack + kStack / 2);
        Start();
    }
    WaitText("メモリが足りないため");
    EXPECT_TRUE(IsTextShown("cannot start the server's threads"));
    Frames(30);
    Snap("starved-server");
    TapText("リトライ");
    WaitScene("TitleScene");
}

// A start tried again mapped its failure by hand, to the line and a system's code: out of memory the second time, the
// window lost its words and its retry. Every start's failure is told by the one mapping.
TEST(DescribeFaultTest, TellsTheWindowWhatKindOfFaultEachFailureIs) {
    const TempFolder folder;
    const fs::path database = folder.Path() / "server.db";
    std::ofstream(fs::path(database) += ".damaged") << "an earlier one";
    EXPECT_TRUE(files::IsOutOfMemory(DescribeFault(std::bad_alloc()).error));
    EXPECT_TRUE(files::IsOutOfRoom(
        DescribeFault(std::system_error(std::make_error_code(std::errc::no_space_on_device), "cannot write")).error));
    const ServerFault damaged = DescribeFault(server::DamagedDatabase(database.string(), "malformed"));
    EXPECT_EQ(damaged.damaged, ServerFault::Damaged::kDatabase);
    EXPECT_EQ(damaged.aside, fs::path(database) += ".damaged-2");
    EXPECT_EQ(DescribeFault(server::UnreadableKeys(folder.Path() / "keys.json")).damaged, ServerFault::Damaged::kKeys);
    const ServerFault plain = DescribeFault(std::runtime_error("cannot read profile.json"));
    EXPECT_EQ(plain.damaged, ServerFault::Damaged::kNone);
    EXPECT_FALSE(plain.error);
}

using OutOfDescriptorsTest = JourneyTest;

// A title tap with every descriptor taken blamed the folder's permissions and free space for DeviceId.
TEST_F(OutOfDescriptorsTest, TheTitleSaysSoAndARetryGoesOnOnceFilesCanBeOpened) {
    if (kIsAddressChecked) GTEST_SKIP() << "the checkers look into memory through descriptors of their own";
    Start("TitleScene");
    WaitScene("TitleScene");
    WaitIdle();
    {
        const DescriptorsTaken taken;
        Tap("TouchField");
        WaitText("同時に開けるファイルの数が");
    }
    EXPECT_FALSE(IsTextShown("書き込み権限"));
    Frames(30);
    Snap("out-of-descriptors");
    TapText("リトライ");
    WaitObject("PlayerNameInputPopup/Popup/OKButton");
}

// With 64 descriptors, hard limit and all, every sound bank held one for good: the pictures could not be opened and
// were called missing, the banks "not a sound bank", and the window stayed dark on the logos.
TEST(FewDescriptorsTest, ANewPlayerGetsToTheNameAndNoFileStaysOpenForEachSoundBank) {
    const TempFolder folder;
    const fs::path shot = folder.Path() / "name.png";
    DriveProcess drive(folder.Path() / "player", {},
                       "wait scene TitleScene\ntap TouchField\nwait object PlayerNameInputPopup/Popup/OKButton\n"
                       "shot " +
                           shot.string() + "\nframes 1000000\n",
                       folder.Path() / "work", 64);
    for (int wait = 0; wait < 1200 && !fs::exists(shot) && drive.IsRunning(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(fs::exists(shot)) << drive.Output();
    // There are some fifty banks.
    EXPECT_LT(drive.OpenDescriptors(), 32);
    EXPECT_THAT(drive.Output(), testing::Not(testing::HasSubstr("sound bank")));
    EXPECT_THAT(drive.Output(), testing::Not(testing::HasSubstr("error")));
}

}  // namespace
}  // namespace veltrune
