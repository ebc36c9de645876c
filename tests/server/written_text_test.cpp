/*
 * Sends names to the server over the network and checks how the word check judges them.
 * ExpectVerdicts runs a table of cases: each text goes to the word check, and one judged other
 * than kSafe is then tried as the player's name and as a deck's name, where both calls must fail.
 * Names() reads the stored names before and after the table, so a refused call that wrote its text
 * anyway would show. The last test has no table of verdicts and asks the word check alone about
 * ordinary names.
 */
#include <span>

#include "server/player/player_tables.h"
#include "server/player/starting_state.h"
#include "support/api_peer.h"
#include "support/game_test.h"

namespace veltrune::server {
namespace {

using enum ServerReturnCode;

/// A player who writes names that others will read, over the network, as a client that keeps to none of the game's
/// filters might.
class WrittenTextTest : public GameTest {
protected:
    WrittenTextTest() {
        Start("");
        _me = Server().With([](Context& server) { return CreateVeteran(server); });
    }

    /// The player's name, and that of the first deck.
    std::pair<std::string, std::string> Names() {
        // Reads the tables inside the server instead of asking over the network, so the tests
        // compare what is stored and not what some reply says. The empty object stands in for the
        // parameters of a request.
        return Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            const Player player(call, _me.ownId);
            return std::pair(player.Get(kUserData).Text("name"), player.Get(kUserDeck, 1).Text("name"));
        });
    }

    // The first field only labels a failure; the order of the fields is the one in which
    // ExpectVerdicts unpacks them.
    struct NameCase {
        const char* what;
        const char* text;
        WordFlg verdict;
    };

    /// Each name is judged as its case says, and one that is not safe is refused as the player's or a deck's name.
    void ExpectVerdicts(std::span<const NameCase> cases) {
        const ApiPeer me(_me);
        // Taken before the first case, as the yardstick for the comparison at the end.
        const auto names = Names();
        for (const auto& [what, text, verdict] : cases) {
            SCOPED_TRACE(what);
            // Asked by a peer without a player, unlike the two calls below, which are made as _me.
            // A refused word is still an answered call: the code is kSuccess and the verdict
            // stands in "flg", as the enum's number in text.
            const ApiPeer::Reply checked = ApiPeer().Call("/base/word_check.php", {{"word", text}, {"word_kind", "1"}});
            ASSERT_EQ(checked.code, kSuccess) << Server().LastRefusal();
            EXPECT_EQ(TextAt(checked.payload, "flg"), std::to_string(static_cast<int>(verdict)));
            // A kSafe name is not tried on the two calls below: they could store it, and the
            // comparison after the loop would then fail.
            if (verdict == WordFlg::kSafe) continue;
            // Reached for kEmpty as well as kNgword, so a name of nothing but blanks must be
            // refused just like a bad word.
            EXPECT_EQ(me.Call("/user/set_player_name.php", {{"name", text}}).code, kConnectError);
            EXPECT_EQ(me.Call("/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", text}}).code, kConnectError);
        }
        // One comparison covers the whole table, because no case that got as far as the naming
        // calls may have changed either name.
        EXPECT_EQ(Names(), names);
    }

    Identity _me;
};

TEST_F(WrittenTextTest, NamesThatReadAsAnothersOrTurnTheTextAroundThemAreRefused) {
    // A hidden character does not decide a case by itself. With nothing visible beside it the
    // verdict is kEmpty, not kNgword, and a variation selector that follows an emoji or a kanji is
    // accepted.
    const NameCase kNames[] = {
        {"a zero-width space inside a staff word", "ad\u200bmin", WordFlg::kNgword},
        {"a zero-width joiner", "ad\u200dmin", WordFlg::kNgword},
        {"a right-to-left override", "\u202enimda", WordFlg::kNgword},
        {"a direction isolate", "ミラ\u2066", WordFlg::kNgword},
        {"a line separator", "ミラ\u2028運", WordFlg::kNgword},
        {"a paragraph separator", "ミラ\u2029", WordFlg::kNgword},
        {"the byte-order mark", "\ufeffミラ", WordFlg::kNgword},
        {"a tag character", "ミラ\U000E0041", WordFlg::kNgword},
        {"a soft hyphen", "ミ\u00adラ", WordFlg::kNgword},
        {"a Hangul filler", "ミラ\u3164", WordFlg::kNgword},
        {"a staff word in wide letters", "ＡＤＭＩＮ", WordFlg::kNgword},
        {"abuse in narrow kana", "ﾊﾞｶ", WordFlg::kNgword},
        {"nothing but hidden characters", "\u200b\u200d", WordFlg::kEmpty},
        {"nothing but wide blanks", "\u2003\u00a0", WordFlg::kEmpty},
        {"letters, marks and wide forms", "Ｍｉｒａ・é", WordFlg::kSafe},
        {"an emoji's and a kanji's variation selectors", "ミラ\u2764\ufe0f辻\U000E0100", WordFlg::kSafe},
    };
    ExpectVerdicts(kNames);
}

// Lookalike letters, blanks inside a word, characters with no face of their own and marks piled on a letter all passed.
TEST_F(WrittenTextTest, NamesThatOnlyLookLikeAnotherWordOrDrawOverTheirNeighboursAreRefused) {
    const NameCase kNames[] = {
        {"a Cyrillic letter in a staff word", "\u0430dmin", WordFlg::kNgword},
        {"Cyrillic capitals", "\u0410DM\u0406N", WordFlg::kNgword},
        {"a Latin alpha and a dotless i", "\u0251dm\u0131n", WordFlg::kNgword},
        {"two letters that read as one", "adrnin", WordFlg::kNgword},
        {"a staff word spaced out", "運\u3000営", WordFlg::kNgword},
        {"abuse spaced out", "f u c k", WordFlg::kNgword},
        {"a private-use character", "ミラ\ue000", WordFlg::kNgword},
        {"an unassigned character", "ミラ\u0378", WordFlg::kNgword},
        {"a noncharacter", "ミラ\uffff", WordFlg::kNgword},
        {"marks piled on a letter", "ミ\u0301\u0301\u0301\u0301\u0301\u0301ラ", WordFlg::kNgword},
        {"nothing but braille blanks", "\u2800\u2800", WordFlg::kEmpty},
        {"letters with two accents", "Nguy\u1ec5n", WordFlg::kSafe},
        {"a kana with a separate voicing mark", "ウ\u3099ィ", WordFlg::kSafe},
        {"a family and a given name in hiragana", "ちば かずや", WordFlg::kSafe},
        {"a family and a given name in katakana", "シバ カズキ", WordFlg::kSafe},
        {"a family and a given name with a wide blank", "ふたば\u3000かおる", WordFlg::kSafe},
        {"a given name after a family name", "あおば かな", WordFlg::kSafe},
        {"a romanised name and an initial", "Hiroshi T", WordFlg::kSafe},
        {"an initial with a full stop", "Atsushi T.", WordFlg::kSafe},
        {"a given name after a romanised family name", "Koshi Taro", WordFlg::kSafe},
        {"a romanised name beside another", "Kenshi Toma", WordFlg::kSafe},
        {"abuse spelt out in kana", "バ カ", WordFlg::kNgword},
        {"a voiced kana after a word", "バガボンド", WordFlg::kSafe},
        {"a voiced kana in hiragana", "ばがー", WordFlg::kSafe},
        {"a voiced kana at the end", "トバガ", WordFlg::kSafe},
        {"a voiced kana after two", "ババガ", WordFlg::kSafe},
        {"a voiced kana after a kanji", "殺ず", WordFlg::kSafe},
        {"a word before a voiceless kana", "バカボン", WordFlg::kNgword},
        {"a word with a separate voicing mark", "ハ\u3099カ", WordFlg::kNgword},
        {"abuse on its own", "Shit", WordFlg::kNgword},
        {"abuse in lookalike letters", "\u0455hit", WordFlg::kNgword},
        {"a common family name", "Yamashita", WordFlg::kSafe},
        {"kanji, kana and signs", "力也・ミラ★", WordFlg::kSafe},
        {"brackets that are no markup", "（ミラ）", WordFlg::kSafe},
    };
    ExpectVerdicts(kNames);
}

// "Yamashita", "Kinoshita" and "Hiroshi T" read as abuse once blanks were taken out of every name, and "バガボンド" as
// "バカ" once its voicing mark stood apart; none of these common names may be refused.
TEST_F(WrittenTextTest, OrdinaryNamesArePassed) {
    // Several hold a refused word by accident: "ばば かずま" has ば and か on either side of its blank,
    // "Toshitaka O" has "shit" inside a longer word. Others carry accents, up to two on one letter
    // in "Nguyễn".
    constexpr const char* kOrdinaryNames[] = {
        "佐藤 健太",       "鈴木一郎",        "高橋 さくら",   "田中花子",      "渡辺 翔太",     "山下智久",
        "木下 優樹菜",     "森下 千里",       "千葉 和也",     "柴 一輝",       "稲葉 浩志",     "双葉 薫",
        "青葉 かな",       "鳥羽 和樹",       "大場 加奈",     "馬場 香織",     "さとう けんた", "すずき いちろう",
        "きのした かおり", "やました かずき", "いなば かおる", "おおば かなこ", "とば かける",   "ばば かずま",
        "カトウ ハルト",   "チバ カナ",       "オオバ カオル", "ワカバ カズヤ", "Yamashita",     "Kinoshita K",
        "Morishita",       "Matsushita K",    "Miyashita Y",   "Takeshita",     "Yoshitaka",     "Toshitaka O",
        "Hoshito",         "Fukuda",          "Fukushima T",   "Fukuyama",      "Kishida F",     "Hiroshi T",
        "Takashi K.",      "Satoshi T",       "Kenshi Toma",   "Koshi Taro",    "Madison",       "Adam Minor",
        "Mirabel",         "Nguyễn Văn",      "José",          "Zoë",           "Sasha",         "Shiho",
        "Shitara",         "Kashiwagi",
    };
    for (const char* name : kOrdinaryNames) {
        SCOPED_TRACE(name);
        const ApiPeer::Reply checked = ApiPeer().Call("/base/word_check.php", {{"word", name}, {"word_kind", "1"}});
        // A call that fails ends the test here, with the server's reason; a wrong verdict below
        // only marks the name, so one run lists all the misjudged ones.
        ASSERT_EQ(checked.code, kSuccess) << Server().LastRefusal();
        EXPECT_EQ(TextAt(checked.payload, "flg"), std::to_string(static_cast<int>(WordFlg::kSafe)));
    }
}

}  // namespace
}  // namespace veltrune::server
