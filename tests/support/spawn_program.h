#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace veltrune {

/// The file of the running program, to start it again.
std::filesystem::path ThisProgram();

/// Starts `arguments[0]` as a program image of its own, never as a copy of this process: a lock that another of its
/// threads holds at that moment would stay held in a copy for good. The program has the caller's environment with
/// `environment` set over it and reads nothing; it writes to `output` when one is given, else where the caller writes.
/// It has no other file of the caller's open.
/// Throws when it cannot start.
pid_t SpawnProgram(const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment = {},
                   const std::filesystem::path& output = {});

}  // namespace veltrune
