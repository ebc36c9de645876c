#include "engine/draw/text_layout.h"

#include <gtest/gtest.h>

#include "engine/base/text.h"

namespace veltrune {
namespace {

/// What a reader sees, with "|" between the lines.
std::string Shown(const TextLayout& layout) {
    std::u32string shown;
    int line = 0;
    for (const PlacedGlyph& glyph : layout.Glyphs()) {
        for (; line < glyph.line; ++line) shown += U'|';
        shown += glyph.character;
    }
    return ToUtf8(shown);
}

TEST(TextLayoutTest, BreaksLinesByJapaneseRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"あいうえおかきくけこさ", "あいうえお|かきくけこ|さ"},
        {"あいうえお。かき", "あいうえ|お。かき"},
        {"あいうえ「お」", "あいうえ|「お」"},
        {"あいう12345え", "あいう|12345え"},
        {"あいうえお\nか\n\nき", "あいうえお|か||き"},
        {"ーーーーーーー", "ーーーーー|ーー"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Shown({text, {.fontSize = 20, .maxWidth = 100}}), shown);
}

TEST(TextLayoutTest, HidesOnlyWellFormedTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"[c][ff0000]赤[-][/c]<color=#f65200>橙</color>", "赤橙"},
        {"[AB12]と[GGGGGG]と<b>", "[AB12]と[GGGGGG]と<b>"},
        {"[-]途中[ff00", "途中[ff00"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(Shown({text, {}}), shown);
    EXPECT_EQ(Shown({"[ff0000]名", {.markup = false}}), "[ff0000]名");
}

TEST(TextLayoutTest, ColoursNest) {
    const TextLayout layout("[ff0000]一[c][00ff00]二[-][/c]三[-]四", {});
    const std::vector<PlacedGlyph>& glyphs = layout.Glyphs();
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[1].color, Color::Hex(0x00ff00));
    EXPECT_FALSE(glyphs[1].isTinted);
    EXPECT_EQ(glyphs[2].color, Color::Hex(0xff0000));
    EXPECT_TRUE(glyphs[2].isTinted);
    EXPECT_EQ(glyphs[3].color, Color::White());
}

TEST(TextLayoutTest, ShrinksOnlyAsFarAsItMust) {
    const TextStyle style{.fontSize = 40, .maxWidth = 200, .maxHeight = 40, .shrinkToFit = true};
    EXPECT_EQ(TextLayout("あいうえお", style).FontSize(), 40);

    const TextLayout shrunk("あいうえおかきく", style);
    EXPECT_EQ(shrunk.LineCount(), 1);
    EXPECT_LE(shrunk.Size().x, 200.5f);
    EXPECT_GT(shrunk.Size().x, 190);
}

TEST(TextLayoutTest, FixedCellsMakeAGrid) {
    EXPECT_EQ(TextLayout("攻+1\nあ", {.fontSize = 10, .lineHeight = 1, .fixedCells = true}).Size(), Vec2(30, 20));
}

}  // namespace
}  // namespace veltrune
