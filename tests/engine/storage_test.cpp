#include "engine/storage/storage.h"

#include <fstream>
#include <map>
#include <optional>

#include "engine/storage/files.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/preferences.h"
#include "engine/storage/server_folders.h"
#include "engine/transport/server_profile.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

TEST(Files, AnUnfinishedWriteLeavesOnlyTheOldFile) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "a/b/file";
    files::Write(path, "old");
    files::PendingFile(path).Append("half of the n");
    EXPECT_EQ(files::Read(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1);
    EXPECT_EQ(files::Read(path.parent_path()), std::nullopt);
}

TEST(Files, OnlyASinglePathElementIsAPlainName) {
    EXPECT_TRUE(files::IsPlainName("a..b.dat"));
    for (const std::string& name : {std::string("a\0b", 3), {""}, {"."}, {".."}, {"../a"}, {"/a"}, {"a\\b"}}) {
        EXPECT_FALSE(files::IsPlainName(name)) << name;
    }
}

TEST(Storage, KeepsWhatWasSavedAndHidesSecretsFromOthers) {
    const TempFolder folder;
    Storage::Open(folder.Path(), folder.Path());
    Preferences::SetInt("saved", 3);
    Preferences::Save();
    Preferences::SetInt("unsaved", 4);
    ProtectedStorage::SetString("password", "secret");
    ProtectedStorage::Save();

    Storage::Open(folder.Path(), folder.Path());
    EXPECT_EQ(Preferences::GetInt("saved"), 3);
    EXPECT_FALSE(Preferences::HasKey("unsaved") || Preferences::HasKey("password"));
    EXPECT_EQ(ProtectedStorage::GetString("password"), "secret");
    EXPECT_EQ(fs::status(folder.Path() / "Protected.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(fs::status(folder.Path() / "Protected.json.last").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // A damaged file is read from its copy; with the copy damaged too, what was kept is lost, and that is known.
    files::Write(folder.Path() / "Preferences.json", "{\"saved\":");
    Storage::Open(folder.Path(), folder.Path());
    EXPECT_EQ(Preferences::GetInt("saved", -1), 3);
    EXPECT_FALSE(Preferences::IsLost());
    files::Write(folder.Path() / "Preferences.json.last", "");
    Storage::Open(folder.Path(), folder.Path());
    EXPECT_EQ(Preferences::GetInt("saved", -1), -1);
    EXPECT_TRUE(Preferences::IsLost());

    // The file is saved although its copy cannot be kept.
    fs::remove(folder.Path() / "Preferences.json.last");
    fs::create_directory(folder.Path() / "Preferences.json.last");
    Preferences::SetInt("saved", 5);
    EXPECT_NO_THROW(Preferences::Save());
    Storage::Open(folder.Path(), folder.Path());
    EXPECT_EQ(Preferences::GetInt("saved", -1), 5);
}

/// Where a server's account is found: in the folder itself, or in the server's folder under "Servers/".
enum class Where { kTop, kApart };

/// One server that a folder plays on; the empty name is the folder's own, as is "self", its name in its profile.
struct Visit {
    std::string server;
    Where expected;
};

struct FolderHistory {
    const char* what;
    /// What the folder held before its accounts were kept apart.
    bool heldAccount = false;
    bool ownServerRan = false;
    std::vector<Visit> visits;
    /// Whether the own server, having run, keeps a record of that account: not when it started beside an account made
    /// elsewhere.
    bool ownServerKeptIt = true;
};

constexpr Where kTop = Where::kTop;
constexpr Where kApart = Where::kApart;

const FolderHistory kFolderHistories[] = {
    {"new", false, false, {{"", kTop}, {"k", kApart}, {"", kTop}, {"l", kApart}, {"k", kApart}}},
    {"new, another server first", false, false, {{"k", kApart}, {"", kTop}, {"k", kApart}}},
    {"played on its own server", true, true, {{"k", kApart}, {"", kTop}, {"self", kTop}, {"k", kApart}}},
    {"played on another server only",
     true,
     false,
     {{"k", kTop}, {"", kApart}, {"self", kApart}, {"l", kApart}, {"k", kTop}}},
    {"played on another, its own next", true, false, {{"", kApart}, {"k", kTop}, {"l", kApart}, {"k", kTop}}},
    {"played on another, its own server started beside it",
     true,
     true,
     {{"", kApart}, {"k", kTop}, {"self", kApart}, {"l", kApart}, {"k", kTop}},
     false},
    {"played on another, its own server started beside it, another first",
     true,
     true,
     {{"k", kTop}, {"", kApart}, {"l", kApart}, {"k", kTop}},
     false},
};

std::string KeyOf(const std::string& server) { return "<RSAKeyValue>" + server + "</RSAKeyValue>"; }

// The check for a deleted data folder watched whichever lock the process had taken last: the built-in server's, taken
// after the game's, so that the data folder's going went unseen, and the server's lock let go switched the check off.
TEST(FolderLock, EachLockTellsOfItsOwnFolderAndNoOther) {
    const TempFolder folder;
    const fs::path data = folder.Path() / "Data";
    std::optional<FolderLock> game(std::in_place, data);
    std::optional<FolderLock> server(std::in_place, folder.Path() / "Server");
    EXPECT_FALSE(game->IsGone());
    fs::remove_all(data);
    EXPECT_TRUE(game->IsGone());
    EXPECT_FALSE(server->IsGone());
    server.reset();
    // Made again by a write, it is another folder.
    fs::create_directories(data);
    std::ofstream(data / "InUse.lock") << "";
    const FolderLock moved = std::move(*game);
    EXPECT_TRUE(moved.IsGone());
    EXPECT_FALSE(game->IsGone()) << "a lock moved from holds nothing";
    Storage::Open(data.string(), folder.Path().string(), &moved);
    EXPECT_TRUE(Storage::IsDataFolderGone());
    Storage::Open(data.string(), folder.Path().string());
    EXPECT_FALSE(Storage::IsDataFolderGone());
}

TEST(ServerFolders, EachServerFindsItsOwnAccountWhicheverCameFirst) {
    for (const FolderHistory& history : kFolderHistories) {
        SCOPED_TRACE(history.what);
        const TempFolder temporary;
        const fs::path folder = temporary.Path() / "player";
        const fs::path ownServer = folder / "Server";
        fs::create_directories(folder);
        if (history.heldAccount) files::Write(folder / "Protected.json", "{}");
        const auto runOwnServer = [&] { ServerProfile{.publicKey = KeyOf("self")}.Save(ownServer / "profile.json"); };
        if (history.ownServerRan) runOwnServer();
        // The device's options: a server met for the first time starts from the folder's, and each keeps its own.
        std::map<fs::path, std::string> options = {{folder, "device"}};
        files::Write(folder / "Option.json", options[folder]);
        // Asked again later, the own server has lost its records, which must not give its account away.
        int asked = 0;
        const auto ownServerKeeps = [&](const fs::path& server, const fs::path& held) {
            EXPECT_EQ(server, ownServer);
            EXPECT_EQ(held, folder);
            return ++asked == 1 && history.ownServerKeptIt;
        };
        for (const Visit& visit : history.visits) {
            const std::string key = visit.server.empty() ? "" : KeyOf(visit.server);
            const fs::path chosen = ServerFolders::Choose(folder, ownServer, key, ownServerKeeps);
            const bool isOwn = visit.server.empty() || visit.server == "self";
            const std::string apart = isOwn ? "own" : ServerFolders::NameFor(key);
            const std::string on = "on " + (visit.server.empty() ? "its own" : visit.server);
            EXPECT_EQ(chosen, visit.expected == kTop ? folder : folder / "Servers" / apart) << on;
            EXPECT_EQ(files::Read(chosen / "Option.json"), options.contains(chosen) ? options[chosen] : options[folder])
                << on;
            // As playing there would: the account and the options are kept, and the own server makes its folder.
            files::Write(chosen / "Protected.json", "{}");
            files::Write(chosen / "Option.json", options[chosen] = "set " + on);
            if (isOwn) runOwnServer();
        }
    }
}

}  // namespace
}  // namespace veltrune
