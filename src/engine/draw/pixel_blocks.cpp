#include "engine/draw/pixel_blocks.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <mutex>
#include <new>

namespace veltrune {
namespace {

/// Smaller blocks stay with the allocator, which keeps and reuses them itself.
constexpr std::size_t kSmallestKept = 256 << 10;
/// Sizes are rounded up to this, so that pictures a few pixels apart share their blocks.
constexpr std::size_t kGrain = 64 << 10;
/// Enough for the pictures of a page of the card book; more only raised the highest figure of a busy screen.
constexpr std::size_t kMostKept = 24 << 20;
/// A block that no picture has taken for this long is not waited for: pages are turned quicker than this, and on
/// other screens blocks of such sizes come seldom.
constexpr auto kLongestKept = std::chrono::seconds(2);

using Clock = std::chrono::steady_clock;

struct Kept {
    void* block;
    std::size_t bytes;
    Clock::time_point given;
};

struct Shelf {
    std::mutex mutex;
    /// The most recently given last.
    std::vector<Kept> blocks;
    std::size_t bytes = 0;
};

/// Never destroyed: pictures in other objects that outlive it give their blocks back at exit.
Shelf& TheShelf() {
    static Shelf& shelf = *new Shelf;
    return shelf;
}

std::size_t Rounded(std::size_t bytes) {
    return bytes < kSmallestKept ? bytes : (bytes + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

void* PixelBlocks::Take(std::size_t bytes) {
    const std::size_t rounded = Rounded(bytes);
    if (rounded >= kSmallestKept) {
        Shelf& shelf = TheShelf();
        const std::scoped_lock lock(shelf.mutex);
        const auto found = std::ranges::find_if(shelf.blocks.rbegin(), shelf.blocks.rend(),
                                                [&](const Kept& kept) { return kept.bytes == rounded; });
        if (found != shelf.blocks.rend()) {
            void* block = found->block;
            shelf.bytes -= rounded;
            shelf.blocks.erase(std::next(found).base());
            return block;
        }
    }
    return ::operator new(rounded);
}

void PixelBlocks::Give(void* block, std::size_t bytes) {
    const std::size_t rounded = Rounded(bytes);
    if (rounded < kSmallestKept || rounded > kMostKept) return ::operator delete(block);
    std::vector<Kept> dropped;
    {
        Shelf& shelf = TheShelf();
        const std::scoped_lock lock(shelf.mutex);
        const Clock::time_point now = Clock::now();
        shelf.blocks.push_back({block, rounded, now});
        shelf.bytes += rounded;
        // The longest unused go first.
        auto oldest = shelf.blocks.begin();
        for (; shelf.bytes > kMostKept || now - oldest->given > kLongestKept; ++oldest) shelf.bytes -= oldest->bytes;
        dropped.assign(shelf.blocks.begin(), oldest);
        shelf.blocks.erase(shelf.blocks.begin(), oldest);
    }
    for (const Kept& kept : dropped) ::operator delete(kept.block);
}

void PixelBlocks::Release() {
    std::vector<Kept> dropped;
    {
        Shelf& shelf = TheShelf();
        const std::scoped_lock lock(shelf.mutex);
        dropped.swap(shelf.blocks);
        shelf.bytes = 0;
    }
    for (const Kept& kept : dropped) ::operator delete(kept.block);
}

std::size_t PixelBlocks::KeptBytes() {
    Shelf& shelf = TheShelf();
    const std::scoped_lock lock(shelf.mutex);
    return shelf.bytes;
}

}  // namespace veltrune
