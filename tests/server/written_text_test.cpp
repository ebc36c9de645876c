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
        return Server().With([&](Context& server) {
            Call call{server, server.db, server.Now(), Json::object()};
            const Player player(call, _me.ownId);
            return std::pair(player.Get(kUserData).Text("name"), player.Get(kUserDeck, 1).Text("name"));
        });
    }

    Identity _me;
};

TEST_F(WrittenTextTest, NamesThatReadAsAnothersOrTurnTheTextAroundThemAreRefused) {
    const ApiPeer me(_me);
    const auto names = Names();
    const struct {
        const char* what;
        const char* text;
        WordFlg verdict;
    } kNames[] = {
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
    for (const auto& [what, text, verdict] : kNames) {
        SCOPED_TRACE(what);
        const ApiPeer::Reply checked = ApiPeer().Call("/base/word_check.php", {{"word", text}, {"word_kind", "1"}});
        ASSERT_EQ(checked.code, kSuccess) << Server().LastRefusal();
        EXPECT_EQ(TextAt(checked.payload, "flg"), std::to_string(static_cast<int>(verdict)));
        if (verdict == WordFlg::kSafe) continue;
        EXPECT_EQ(me.Call("/user/set_player_name.php", {{"name", text}}).code, kConnectError);
        EXPECT_EQ(me.Call("/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", text}}).code, kConnectError);
    }
    EXPECT_EQ(Names(), names);
}

// Lookalike letters, blanks inside a word, characters with no face of their own and marks piled on a letter all passed.
TEST_F(WrittenTextTest, NamesThatOnlyLookLikeAnotherWordOrDrawOverTheirNeighboursAreRefused) {
    const ApiPeer me(_me);
    const auto names = Names();
    const struct {
        const char* what;
        const char* text;
        WordFlg verdict;
    } kNames[] = {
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
        {"kanji, kana and signs", "力也・ミラ★", WordFlg::kSafe},
        {"brackets that are no markup", "（ミラ）", WordFlg::kSafe},
    };
    for (const auto& [what, text, verdict] : kNames) {
        SCOPED_TRACE(what);
        const ApiPeer::Reply checked = ApiPeer().Call("/base/word_check.php", {{"word", text}, {"word_kind", "1"}});
        ASSERT_EQ(checked.code, kSuccess) << Server().LastRefusal();
        EXPECT_EQ(TextAt(checked.payload, "flg"), std::to_string(static_cast<int>(verdict)));
        if (verdict == WordFlg::kSafe) continue;
        EXPECT_EQ(me.Call("/user/set_player_name.php", {{"name", text}}).code, kConnectError);
        EXPECT_EQ(me.Call("/deck/deck_name_conf.php", {{"deck_no", 1}, {"name", text}}).code, kConnectError);
    }
    EXPECT_EQ(Names(), names);
}

}  // namespace
}  // namespace veltrune::server
