#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

/// The files of one battle save. Each is written beside the file that it replaces, and all are put in place only
/// once every one of them is written, so that a save cut short, by a full disk or by the end of the process, leaves
/// the last whole save as it was. Files of the player's data folder.
///
/// The list names each file with the digest of what it puts in place, so that a list left behind, by a folder that
/// would not let it go, puts in place nothing of a later save.
class StagedFiles {
public:
    /// Lists the files being put in place, each with the digest of what it holds; while it exists, the new files
    /// that match it are the save.
    static constexpr char kCommitList[] = "battle_snapshot_commit.dat";
    static constexpr char kStagedSuffix[] = ".next";

    /// Before the files are read: puts in place the files of a save that was whole when it was cut short, and throws
    /// away those of one that was not. `names`: every file that a save may write.
    static void Recover(std::span<const std::string> names);
    /// Throws away a save that is not in place, whole or not.
    static void Discard(std::span<const std::string> names);

    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    /// Throws away what was written, unless it was committed.
    ~StagedFiles();

    /// Throws `std::system_error`.
    void Write(const std::string& name, std::string_view content);
    /// Throws `std::system_error`. Once the list of files is written, what is left to do is done by `Recover` if need
    /// be.
    void Commit();

private:
    struct Entry {
        std::string name;
        std::string digest;
    };

    std::vector<Entry> _entries;
    bool _isCommitted = false;
};

}  // namespace veltrune
