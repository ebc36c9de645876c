#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace veltrune {

/// A filesystem laid over a folder for one test, which stops even root from writing there: a small one that can be
/// filled, or the folder itself once more, read-only. The mounts live in a mount namespace that the calling thread
/// takes for its own, so no other process sees them and none outlives this one; the threads and programs that it
/// starts afterwards see them too. Unmounted when the object goes.
class TestMount {
public:
    /// Why mounts cannot be made here, for a test to skip with; empty when they can.
    static std::string Unavailable();

    /// An empty filesystem of `bytes` over `folder`, which is made if missing.
    static TestMount SmallDisk(const std::filesystem::path& folder, size_t bytes);
    /// `folder` with what it holds, read-only.
    static TestMount ReadOnly(const std::filesystem::path& folder);

    TestMount(TestMount&& other) noexcept;
    TestMount& operator=(TestMount&&) = delete;
    ~TestMount();

    /// Takes all the room left on a small disk.
    void Fill();
    /// Gives back what `Fill` took.
    void Empty();

private:
    explicit TestMount(std::filesystem::path folder) : _folder(std::move(folder)) {}

    std::filesystem::path _folder;
};

}  // namespace veltrune
