#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "pack/files.h"

namespace veltrune::pack {

/// Owns the output folder: bakes only what changed, in parallel, through a cache, and collects the failures.
/// Outputs are named relative to that folder. Everything but `Finish` may be called from any job.
class Oven {
public:
    using Maker = std::function<std::string()>;

    Oven(fs::path output, fs::path cache, unsigned threads);

    /// What `make` returns, remembered under `key`, which must be a hash of all that it depends on.
    std::string Cached(const std::string& key, const Maker& make);
    /// Writes what `make` returns, unless the output was last written under the same key.
    void Emit(const fs::path& name, const std::string& key, const Maker& make);
    void Emit(const fs::path& name, const std::string& content);

    std::string Read(const fs::path& name) const { return ReadFile(_output / name); }
    uint64_t SizeOf(const fs::path& name) const { return fs::file_size(_output / name); }
    /// When the output's content last changed, in seconds since 1970.
    int64_t ChangedAt(const fs::path& name) const;
    /// This run's outputs whose names begin with `prefix`, with their keys.
    std::map<std::string, std::string> Emitted(std::string_view prefix) const;

    /// Runs `job`; what it throws is reported and does not stop the other jobs.
    void Try(const std::function<void()>& job);
    /// Tries `job(0)` to `job(count - 1)` on all threads.
    void ForEach(size_t count, const std::function<void(size_t)>& job);

    /// Saves the keys for the next run. After a complete run without failures, removes the outputs that nothing made.
    void Finish(bool isComplete);
    const std::vector<std::string>& Errors() const { return _errors; }
    int BakedCount() const { return _bakedCount; }
    int WrittenCount() const { return _writtenCount; }

private:
    fs::path _output;
    fs::path _cache;
    unsigned _threads;
    std::map<std::string, std::string> _previousKeys;
    std::atomic<int> _bakedCount = 0;
    std::atomic<int> _writtenCount = 0;

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _keys;
    std::vector<std::string> _errors;
};

}  // namespace veltrune::pack
