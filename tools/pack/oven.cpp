/*
 * Keeps an output folder up to date by comparing the key of each output with the one saved by the
 * previous run. The constructor loads the saved keys and deletes their file, jobs then call `Emit`
 * from the threads of `ForEach`, and `Finish` writes the new list, so it has to come last. One
 * mutex guards the new keys and the errors, while the previous keys are only read once the
 * constructor is done.
 */
#include "pack/oven.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace veltrune::pack {
namespace {

/// One line for each output: its key, a blank, its name.
constexpr std::string_view kKeysFile = ".keys";

}  // namespace

Oven::Oven(fs::path output, fs::path cache, unsigned threads)
    : _output(std::move(output)), _cache(std::move(cache)), _threads(std::max(threads, 1u)) {
    if (!fs::exists(_output / kKeysFile)) return;
    std::istringstream lines(ReadFile(_output / kKeysFile));
    for (std::string key, name; lines >> key && std::getline(lines >> std::ws, name);) _previousKeys[name] = key;
    // An interrupted run must not leave keys that describe files it has since replaced.
    fs::remove(_output / kKeysFile);
}

std::string Oven::Cached(const std::string& key, const Maker& make) {
    const fs::path path = _cache / key;
    if (fs::exists(path)) return ReadFile(path);
    std::string content = make();
    // Counted and stored only once `make` has returned, so a bake that throws leaves no cache file
    // and is tried again next time.
    ++_bakedCount;
    WriteFile(path, content);
    return content;
}

void Oven::Emit(const fs::path& name, const std::string& key, const Maker& make) {
    const fs::path path = _output / name;
    const auto previous = _previousKeys.find(name);
    if (previous == _previousKeys.end() || previous->second != key || !fs::exists(path)) {
        WriteFile(path, make());
        ++_writtenCount;
    }
    // The key is recorded after the write, so when `make` throws, `Finish` still finds the old
    // key, which goes with the old file.
    const std::scoped_lock lock(_mutex);
    if (!_keys.emplace(name, key).second) throw std::runtime_error(name.string() + " is made by two sources");
}

void Oven::Emit(const fs::path& name, const std::string& content) {
    Emit(name, Hash(content), [&] { return content; });
}

int64_t Oven::ChangedAt(const fs::path& name) const {
    const auto time = std::chrono::file_clock::to_sys(fs::last_write_time(_output / name));
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

std::map<std::string, std::string> Oven::Emitted(std::string_view prefix) const {
    const std::scoped_lock lock(_mutex);
    std::map<std::string, std::string> found;
    for (const auto& entry : _keys) {
        if (entry.first.starts_with(prefix)) found.insert(entry);
    }
    return found;
}

void Oven::Try(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& error) {
        const std::scoped_lock lock(_mutex);
        // One bad template fails every row that uses it.
        if (std::ranges::find(_errors, error.what()) == _errors.end()) _errors.emplace_back(error.what());
    }
}

void Oven::ForEach(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next = 0;
    // Declared after `next`, so the threads are joined before the counter they share is destroyed.
    // With 8 threads and 3 jobs, only 3 start.
    std::vector<std::jthread> workers;
    while (workers.size() < std::min<size_t>(_threads, count)) {
        workers.emplace_back([&] {
            for (size_t index = next++; index < count; index = next++) Try([&] { job(index); });
        });
    }
}

void Oven::Finish(bool isComplete) {
    for (const auto& [name, key] : _previousKeys) {
        if (_keys.contains(name)) continue;
        if (isComplete && _errors.empty()) {
            fs::remove(_output / name);
        } else {
            // The file stays, so its key must too, or the next run could neither skip it nor
            // remove it as stale.
            _keys[name] = key;
        }
    }
    std::string lines;
    for (const auto& [name, key] : _keys) lines += key + ' ' + name + '\n';
    WriteFile(_output / kKeysFile, lines);
}

}  // namespace veltrune::pack
