#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/draw/font.h"

namespace veltrune {
namespace {

/// A screen of card text touches glyphs all over a collection of 20 MB or more: a file mapped whole would keep each
/// page so touched as the game's own memory for the rest of the run.
TEST(FontTest, ShapesEveryFaceWithoutHoldingItsFileInMemory) {
    for (const FontFace face : {FontFace::kBold, FontFace::kRegular, FontFace::kSerif}) {
        Font& font = Font::Of(face);
        int drawn = 0;
        // Ideographs far apart in the collection, and the kana and Latin letters of every line.
        for (char32_t character = U'\u4e00'; character < U'\u9fa0'; character += 97) {
            drawn += font.Rasterize(character, 24).coverage.width > 0 ? 1 : 0;
        }
        for (const char32_t character : U"あア漢Aa1") {
            if (character == 0) continue;
            EXPECT_GT(font.Advance(character), 0) << static_cast<int>(face);
            EXPECT_GT(font.Rasterize(character, 24).coverage.width, 0) << static_cast<int>(face);
        }
        EXPECT_GT(drawn, 200) << static_cast<int>(face);
    }

    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) EXPECT_EQ(line.find("CJK"), std::string::npos) << line;
}

}  // namespace
}  // namespace veltrune
