#pragma once

#include <string>
#include <vector>

namespace veltrune {

/// Runs a program of a development desktop and keeps a log of the runs in "BuildSupport/logs/" beside the
/// application's "Assets/" folder.
class LinuxProcess {
public:
    static constexpr char kCheckLog[] = "asset_not_upload_check.log";
    static constexpr char kFailureLog[] = "LinuxProcess.log";

    /// Runs `command` with `options` as its arguments, as they are: no shell sees them. Returns the lines of its
    /// standard output, which is read while it runs; empty when it cannot be started, or when it ends other than
    /// with exit code 0, which both count as a failure.
    static std::vector<std::string> Start(const std::string& command, const std::vector<std::string>& options);
    /// Appends the line to the run log.
    static void CreateLog(const std::string& message);

    /// The stand-in for the application's data path: "Assets/" in the player's folder.
    static std::string ApplicationDataPath();
    /// The application data path of a file with "Assets/" turned into "BuildSupport/logs/".
    static std::string LogPath(const std::string& fileName);

private:
    static void Append(const std::string& fileName, const std::string& line);
};

/// A text as one value of curl's form syntax, in double quotes, so that ";", "," and quotes stay part of it.
std::string QuotedFormValue(const std::string& text);

}  // namespace veltrune
