#include <gtest/gtest.h>

#include "battle/ui/field_card_detail.h"
#include "fx/cutin/battle_cutins.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

class DrawingOrderTest : public BattleJourney {};

TEST_F(DrawingOrderTest, TheTurnBannerWaitsUntilTheCardThatTheOpponentShowedHasGone) {
    // On an empty board the computer's units have nothing to attack: its turn ends on the last card it plays.
    const std::vector deck(30, PlainUnit());
    battle.Start({.myDeck = deck, .enemyClass = CardClass::kSev, .enemyDeck = deck, .strengthId = 5});
    battle.Exchange();
    battle.WaitForMove();
    battle.EndTurn();
    WaitUntil([] { return !Battle().IsMyTurn(); }, "the opponent's turn");

    const auto shownCard = [] { return Find(FieldCardDetail::kObjectName) || Find(FieldCardDetail::kCloseObjectName); };
    const auto banner = []() -> Ref<Anim2DTurn> {
        for (const Ref<Object>& root : Object::Roots()) {
            if (const auto banners = root->GetComponentsInChildren<Anim2DTurn>(); !banners.empty()) return banners[0];
        }
        return nullptr;
    };
    bool hasShownCard = false;
    std::vector<Ref<Anim2DTurn>> banners;
    int bannerFrames = 0;
    int framesOverTheCard = 0;
    WaitUntil(
        [&] {
            const bool isShowing = shownCard();
            hasShownCard = hasShownCard || isShowing;
            if (const Ref<Anim2DTurn> shown = banner()) {
                if (banners.empty() || banners.back() != shown) banners.push_back(shown), bannerFrames = 0;
                // Once its ribbon is open.
                if (++bannerFrames == 8) Snap("turn-banner");
                if (isShowing) ++framesOverTheCard;
            }
            return BattleDriver::IsWaitingForMove() && Battle().IsMyTurn();
        },
        "our next turn");
    EXPECT_TRUE(hasShownCard);
    EXPECT_EQ(banners.size(), 2u) << "the opponent's turn and ours";
    EXPECT_EQ(framesOverTheCard, 0);
}

}  // namespace
}  // namespace veltrune
