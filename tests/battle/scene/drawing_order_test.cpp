#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "battle/ui/field_card_detail.h"
#include "engine/draw/capture.h"
#include "fx/cutin/battle_cutins.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// The picture as it would be with these objects out of sight.
Image Without(const std::vector<Ref<Object>>& objects) {
    std::vector<Vec3> places;
    for (const Ref<Object>& object : objects) {
        places.push_back(object->Position());
        object->SetPosition(object->Position() + Vec3(1000, 0, 0));
    }
    Image picture = TakeScreenshot();
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SetPosition(places[i]);
    return picture;
}

/// Which pixels of two pictures differ by more than a shade.
std::vector<bool> Differences(const Image& a, const Image& b) {
    std::vector<bool> differs(static_cast<size_t>(a.width) * a.height);
    for (size_t pixel = 0; pixel < differs.size(); ++pixel) {
        for (int channel = 0; channel < a.channels; ++channel) {
            const size_t at = pixel * a.channels + channel;
            if (std::abs(a.pixels[at] - b.pixels[at]) > 8) differs[pixel] = true;
        }
    }
    return differs;
}

/// Only the pixels whose neighbours as far as `reach` are all set: the inside of a shape, without its rim.
std::vector<bool> Inside(const std::vector<bool>& shape, int width, int reach) {
    const int height = static_cast<int>(shape.size()) / width;
    const auto at = [width](int x, int y) { return static_cast<size_t>(y) * width + x; };
    std::vector<bool> across(shape.size());
    std::vector<bool> inside(shape.size());
    for (int y = 0; y < height; ++y) {
        for (int x = reach; x < width - reach; ++x) {
            bool isSet = true;
            for (int dx = -reach; dx <= reach && isSet; ++dx) isSet = shape[at(x + dx, y)];
            across[at(x, y)] = isSet;
        }
    }
    for (int y = reach; y < height - reach; ++y) {
        for (int x = 0; x < width; ++x) {
            bool isSet = true;
            for (int dy = -reach; dy <= reach && isSet; ++dy) isSet = across[at(x, y + dy)];
            inside[at(x, y)] = isSet;
        }
    }
    return inside;
}

class DrawingOrderTest : public BattleJourney {
protected:
    static std::vector<Ref<FieldCardController>> Cards() {
        std::vector<Ref<FieldCardController>> cards;
        for (const Ref<Object>& root : Object::Roots()) {
            for (const Ref<FieldCardController>& card : root->GetComponentsInChildren<FieldCardController>())
                cards.push_back(card);
        }
        return cards;
    }
};

/// A way for a card to come into a hand over the board.
struct Arrival {
    const char* name;
    PlayerCamp camp;
    /// Starts it, and calls back once the card lies in the hand.
    void (*bring)(PlayerData& player, uint32_t cardId, std::function<void()> landed);
};

/// The opponent's drawn card goes from its deck to its hand along the edge of the board, over no unit.
const Arrival kArrivals[] = {
    {"DrawnToOurHand", PlayerCamp::kMy,
     [](PlayerData& player, uint32_t, std::function<void()> landed) { player.Draw(std::move(landed), 1, 0); }},
    // As a unit's card is taken back: it rises from its slot, waits over the middle of the board and goes to the hand.
    {"ReturnedToOurHand", PlayerCamp::kMy,
     [](PlayerData& player, uint32_t cardId, std::function<void()> landed) {
         player.FieldToHand(CardMaster::Instance().TryGetValue(cardId),
                            Field::GetFieldControllerFromFieldIndex(1)->GetPosition(),
                            [landed](Ref<FieldCardController>) { landed(); });
     }},
    {"ReturnedToTheOpponentsHand", PlayerCamp::kEnemy,
     [](PlayerData& player, uint32_t cardId, std::function<void()> landed) {
         player.FieldToHand(CardMaster::Instance().TryGetValue(cardId),
                            Field::GetFieldControllerFromFieldIndex(Field::kFieldObjectMax + 1)->GetPosition(),
                            [landed](Ref<FieldCardController>) { landed(); });
     }},
};

class CardIntoTheHandTest : public DrawingOrderTest, public testing::WithParamInterface<Arrival> {};

TEST_P(CardIntoTheHandTest, CoversTheUnitsAndSoulsItPassesOver) {
    battle.Start({.myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, PlainUnit())});
    battle.Exchange();
    battle.WaitForMove();
    for (int slot = 0; slot < Field::kFieldObjectMax * 2; ++slot) Place(PlainUnit(), slot);
    Frames(30);

    const std::vector<Ref<FieldCardController>> before = Cards();
    bool hasLanded = false;
    GetParam().bring(Player(GetParam().camp), PlainUnit(), [&] { hasLanded = true; });
    std::vector<Ref<Object>> units;
    for (int slot = 0; slot < Field::kFieldObjectMax * 2; ++slot) units.push_back(UnitOn(slot)->GetObject());
    Ref<FieldCardController> arrived;
    int framesOverUnits = 0;
    int framesShowingThrough = 0;
    WaitUntil(
        [&] {
            for (const Ref<FieldCardController>& card : Cards()) {
                if (!arrived && std::ranges::find(before, card) == before.end()) arrived = card;
            }
            if (hasLanded || !arrived) return hasLanded;
            std::vector<Ref<Object>> everything = units;
            everything.push_back(arrived->GetObject());
            const Image seen = TakeScreenshot();
            const Image withoutUnits = Without(units);
            const Image bare = Without(everything);
            // Its glow about the frame lets what lies under it show, as it should.
            const std::vector<bool> card = Inside(Differences(withoutUnits, bare), seen.width, 14);
            const std::vector<bool> byUnits = Differences(Without({arrived->GetObject()}), bare);
            const std::vector<bool> unitsShow = Differences(seen, withoutUnits);
            int overlap = 0;
            int showing = 0;
            for (size_t pixel = 0; pixel < card.size(); ++pixel) {
                if (!card[pixel] || !byUnits[pixel]) continue;
                ++overlap;
                if (unitsShow[pixel]) ++showing;
            }
            if (overlap == 0) return false;
            ++framesOverUnits;
            // Where the card lies, the units under it make next to no difference to the picture: a card's back lets
            // a little show through the band of its frame, a few hundredths of the card at most. Drawn under them, a
            // card shows them at a tenth to all of those pixels.
            if (showing * 20 > overlap && framesShowingThrough++ == 0) Snap("units-over-the-card");
            return false;
        },
        "the card in the hand");
    EXPECT_GT(framesOverUnits, 0);
    EXPECT_EQ(framesShowingThrough, 0) << "of " << framesOverUnits << " frames over units";
    // Laid out, the hand is back among the board's things, under whatever opens over it.
    for (const Ref<FieldCardController>& card : Player(GetParam().camp).GetHandList())
        EXPECT_EQ(card->GetObject().GetLayer(), LayerKind::kDefault);
}

INSTANTIATE_TEST_SUITE_P(Each, CardIntoTheHandTest, testing::ValuesIn(kArrivals),
                         [](const testing::TestParamInfo<Arrival>& info) { return std::string(info.param.name); });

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
