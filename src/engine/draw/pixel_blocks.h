#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace veltrune {

/// Large blocks of pixels let go while a screen is busy, kept for the next picture of the same size. The allocator
/// hands blocks this large back to the system as they are freed, and the system gives them again as fresh pages, each
/// one a fault and a zeroing: a page of the card book decodes a dozen pictures, reduces them and lets go of all of it
/// in the frame that shows them, so the next page would pay for every page of them again. What is kept goes back once
/// the screen comes to rest or is left, or when no picture has taken it for a few seconds.
class PixelBlocks {
public:
    /// A block of at least this many bytes, kept or new.
    static void* Take(std::size_t bytes);
    static void Give(void* block, std::size_t bytes);
    /// Hands every kept block back to the system.
    static void Release();
    static std::size_t KeptBytes();
};

/// Pixels whose large blocks come from, and go back to, the kept ones.
template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}  // NOLINT(google-explicit-constructor): allocators convert.

    T* allocate(std::size_t count) { return static_cast<T*>(PixelBlocks::Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { PixelBlocks::Give(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

}  // namespace veltrune
