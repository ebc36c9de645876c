#include <gmock/gmock.h>

#include "battle/ui/log/battle_log_cells.h"
#include "engine/ui/label.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

/// What a cell of the log's list shows: its cards, and the words and numbers beside them.
std::string LookOf(const BattleLogActionCell& cell) {
    const BattleLogValue& entry = *cell.GetBaseLog();
    std::string look = fmt::format("{}", entry.GetFromCard()->CardID);
    for (const BattleLogTargetValue& target : entry.GetToCard()) look += fmt::format(" {}", target.CardID);
    for (const Ref<Label>& label : cell.GetObject().GetComponentsInChildren<Label>()) look += " " + label->Text();
    return look;
}

class BattleLogRowsTest : public BattleJourney {};

// A card drawn and then raised, and units brought by a card, gave rows that looked the same in the list.
TEST_F(BattleLogRowsTest, EachRowOfTheListShowsWhatItsEventDid) {
    constexpr uint32_t kApprentice = 21007;  // draws a doll of the deck and raises it
    constexpr uint32_t kTwins = 21004;       // brings two dolls, as its second card of a turn
    constexpr uint32_t kDoll = 21003;
    battle.Start({.myDeck = std::vector(30, kDoll), .enemyDeck = std::vector(30, PlainUnit())});
    battle.Exchange();
    battle.WaitForMove();
    battle.PlayCard(Give(kApprentice), 0);
    battle.WaitForMove();
    battle.PlayCard(Give(kTwins), 1);
    battle.WaitForMove();
    Tap("BattleLogButton");
    Tap("BattleLogActionCell");
    Frames(40);
    Snap("log");

    std::vector<std::string> looks;
    for (const Ref<Object>& row : Find("BattleLogPopup/Popup/MainFrame/ScrollView")->Children()) {
        if (const auto cell = row->GetComponent<BattleLogActionCell>()) looks.push_back(LookOf(*cell));
    }
    std::ranges::sort(looks);
    const std::string drawn = fmt::format("{} {}", kApprentice, kDoll);
    EXPECT_THAT(looks, testing::IsSupersetOf({drawn, drawn + " +1"})) << "the draw, and the doll raised";
    EXPECT_THAT(looks, testing::Contains(fmt::format("{} 場に出た", kApprentice)));
    const auto arrivals =
        std::ranges::count_if(looks, [](const std::string& look) { return look.ends_with("場に出た"); });
    EXPECT_EQ(arrivals, 4) << "each unit that came, besides the rows of what brought it";
    for (size_t i = 1; i < looks.size(); ++i) {
        if (looks[i] == looks[i - 1]) EXPECT_THAT(looks[i], testing::EndsWith("場に出た")) << "two rows alike";
    }
}

}  // namespace
}  // namespace veltrune
