#include "engine/storage/storage.h"

#include "engine/storage/files.h"
#include "engine/storage/preferences.h"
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

}  // namespace
}  // namespace veltrune
