#include "data/master/card_master.h"
#include "engine/draw/line_breaks.h"
#include "framework/string_extension.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class CardTextTest : public SignedInTest {};

// Card texts are wrapped hard at 16 characters wherever they are shown, and so must arrive broken where a word ends.
TEST_F(CardTextTest, EveryCardsTextBreaksOnlyWhereJapaneseRulesAllow) {
    SignIn();
    const auto cards = CardMaster::Instance().GetValueToList();
    ASSERT_FALSE(cards.empty());
    for (const auto& card : cards) {
        std::string shown = card->GetInNewLineComment();
        // A full last line gets a break of its own.
        if (shown.ends_with('\n')) shown.pop_back();
        EXPECT_EQ(shown, BreakIntoColumns(StringExtension::ReplaceNewLine(card->_comment), 16,
                                          LineBreaking::kJapaneseWithoutHanging))
            << card->_cardId;
    }
}

}  // namespace
}  // namespace veltrune
