/*
 * Checks that a freed picture's block is kept and handed to the next picture of about its size.
 * KeptBytes counts only blocks that no image holds. The store outlives a test, so Release runs
 * first and last.
 */
#include "engine/draw/pixel_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/draw/image.h"

namespace veltrune {
namespace {

TEST(PixelBlocksTest, APictureTakesTheBlockThatOneOfItsSizeLeftUntilTheyAreReleased) {
    PixelBlocks::Release();
    const std::uint8_t* left = nullptr;
    {
        Image picture = Image::Blank(400, 500);
        // Nonzero bytes here let the blank check below catch a reused block that was not cleared.
        std::ranges::fill(picture.pixels, 200);
        left = picture.pixels.data();
    }
    EXPECT_GE(PixelBlocks::KeptBytes(), 400u * 500 * 4);
    {
        // A few pixels larger shares the block; it comes blank all the same.
        const Image next = Image::Blank(402, 500);
        EXPECT_EQ(next.pixels.data(), left);
        EXPECT_TRUE(std::ranges::all_of(next.pixels, [](std::uint8_t channel) { return channel == 0; }));
        EXPECT_EQ(PixelBlocks::KeptBytes(), 0u);
        // Glyphs and icons stay with the allocator.
        {
            const Image icon = Image::Blank(64, 64);
        }
        EXPECT_EQ(PixelBlocks::KeptBytes(), 0u);
    }
    PixelBlocks::Release();
    EXPECT_EQ(PixelBlocks::KeptBytes(), 0u);
}

TEST(PixelBlocksTest, KeepsNoMoreThanAScreenfulOfPagesWhateverIsFreed) {
    PixelBlocks::Release();
    {
        std::vector<Image> pictures;
        // Twenty pictures of 2 MiB free 40 MiB at once, well past the 24 MiB limit.
        for (int i = 0; i < 20; ++i) pictures.push_back(Image::Blank(512, 1024));
    }
    EXPECT_GT(PixelBlocks::KeptBytes(), 0u);
    EXPECT_LE(PixelBlocks::KeptBytes(), 24u << 20);
    PixelBlocks::Release();
}

}  // namespace
}  // namespace veltrune
