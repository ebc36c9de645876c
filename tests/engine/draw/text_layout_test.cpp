#include "engine/draw/line_breaks.h"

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
        // A closing mark hangs past a full line rather than stand alone, two at most.
        {"あいうえお。かき", "あいうえお。|かき"},
        {"あいうえお』。か", "あいうえお』。|か"},
        {"あいうえお。\nか", "あいうえお。|か"},
        {"あいうえお』』』", "あいうえ|お』』』"},
        // A small kana or a long mark never begins a line, an opening mark never ends one.
        {"あいうえおっか", "あいうえ|おっか"},
        {"あいうえおーか", "あいうえ|おーか"},
        {"あいうえ「お」", "あいうえ|「お」"},
        // Between words of different scripts rather than inside one, while the line stays half full.
        {"自身のソウル", "自身の|ソウル"},
        {"あいう12345え", "あいう|12345え"},
        {"あソウルカード", "あソウル|カード"},
        {"あいうえお\nか\n\nき", "あいうえお|か||き"},
        {"ーーーーーーー", "ーーーーー|ーー"},
        // A keyword in 【】 stays whole on a line, however short that leaves the line before, and no mark inside it
        // hangs; only one longer than a line is cut.
        {"あい【ソウル】", "あい|【ソウル】"},
        {"あいう【カ、キ】く", "あいう|【カ、キ】|く"},
        {"【ソウルカード】", "【ソウル|カード】"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Shown({text, {.fontSize = 20, .maxWidth = 100}}), shown) << text;
    }
}

TEST(TextLayoutTest, HangingMarksNeitherWidenNorShrink) {
    const TextLayout layout("あいうえお。", {.fontSize = 20, .maxWidth = 100, .shrinkToFit = true});
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_EQ(layout.FontSize(), 20);
    EXPECT_LE(layout.Size().x, 100.5f);
}

TEST(TextLayoutTest, BreaksIntoColumnsByTheSameRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"【コンボ】【デビュー】自身のソウル+2。", "【コンボ】【デビュー】\n自身のソウル+2。"},
        {"相手の場にソウル8以上のユニット", "相手の場にソウル8以上の\nユニット"},
        {"自分のターン終了時に、回復する。", "自分のターン終了時に、\n回復する。"},
        {"あいうえおかきくけこさしす。", "あいうえおかきくけこさしす。"},
        {"あい\n\nう\n", "あい\n\nう\n"},
        {"ソウル+2。\n【アピール】【ディフェンス:1】", "ソウル+2。\n【アピール】\n【ディフェンス:1】"},
        {"ソウル+3。【サポートで選択できない】を与える。", "ソウル+3。\n【サポートで選択できない】\nを与える。"},
        {"【アピール】【サポートで選択できない者】", "【アピール】【サポートで\n選択できない者】"},
    };
    for (const auto& [text, broken] : cases) EXPECT_EQ(BreakIntoColumns(text, 13), broken) << text;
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

// A name of a thousand letters used to run out of its frame, under whatever stood beside it.
TEST(TextLayoutTest, TextTooLongEvenAtTheSmallestSizeIsCutToItsRoomWithAnEllipsis) {
    const std::string thousand = [] {
        std::string letters;
        for (int i = 0; i < 1000; ++i) letters += i % 2 ? "名" : "W";
        return letters;
    }();
    const struct {
        const char* what;
        std::string text;
        TextStyle style;
        int lines;
    } kCases[] = {
        {"one line",
         thousand,
         {.fontSize = 46, .maxWidth = 460, .maxHeight = 96, .wrap = false, .shrinkToFit = true},
         1},
        {"wrapped", thousand, {.fontSize = 40, .maxWidth = 300, .maxHeight = 120, .shrinkToFit = true}, 4},
        {"line feeds",
         std::string(40, '\n') + "x",
         {.fontSize = 30, .maxWidth = 300, .maxHeight = 60, .shrinkToFit = true},
         2},
    };
    for (const auto& [what, text, style, lines] : kCases) {
        SCOPED_TRACE(what);
        const TextLayout layout(text, style);
        EXPECT_LE(layout.Size().x, style.maxWidth * 1.001f);
        EXPECT_LE(layout.Size().y, style.maxHeight * 1.001f);
        EXPECT_EQ(layout.LineCount(), lines);
        EXPECT_GE(layout.FontSize(), style.fontSize * 0.6f - 0.01f) << "still readable";
        ASSERT_FALSE(layout.Glyphs().empty());
        EXPECT_EQ(layout.Glyphs().back().character, U'…');
        for (const PlacedGlyph& glyph : layout.Glyphs()) EXPECT_LE(glyph.pen.x + glyph.advance, layout.Size().x + 0.5f);
    }
    // What fits at a smaller size is only made smaller, as before.
    const TextStyle style{.fontSize = 40, .maxWidth = 200, .maxHeight = 40, .shrinkToFit = true};
    EXPECT_EQ(Shown(TextLayout("あいうえおかきくけこ", style)), "あいうえおかきくけこ");
}

TEST(TextLayoutTest, FixedCellsMakeAGrid) {
    EXPECT_EQ(TextLayout("攻+1\nあ", {.fontSize = 10, .lineHeight = 1, .fixedCells = true}).Size(), Vec2(30, 20));
}

}  // namespace
}  // namespace veltrune
