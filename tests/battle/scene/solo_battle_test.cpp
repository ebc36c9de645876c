/*
 * Plays solo battles against the computer by touch and checks what the board, the hand, the
 * messages and the layout come to. A test starts a battle, gets past the exchange, waits for the
 * move and then drags, taps or ends turns through the inherited driver; cards and units it needs
 * are put straight into the hand or onto slots. Where a move must change nothing, the battle is
 * described as text before and after it, and the two texts are compared once the battle waits for
 * a move again. Steps are tied together by waiting for a state, so a check made before its wait
 * would read a battle still in motion.
 */
#include <gtest/gtest.h>

#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/battle_emotion.h"
#include "data/master/cosmetic_masters.h"
#include "engine/draw/renderer.h"
#include "engine/draw/text_mesh.h"
#include "engine/scene/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"
#include "framework/layer_utils.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

// Adds screen rectangles and a battle with an idle opponent to the journey. In the tests below,
// slots from 0 up are our side of the board, and 8 and 9 belong to the opponent.
class SoloBattleTest : public BattleJourney {
protected:
    /// What a part of that size, centred on the object in its own plane, covers on the screen, in UI units.
    static Rect ShownArea(const Object& part, Vec2 size) {
        // Starts from an inside-out rectangle, so that the first corner replaces both bounds.
        Vec2 low(std::numeric_limits<float>::max());
        // For floats, min() is the smallest positive number, which would be wrong for a part lying
        // wholly at negative coordinates; lowest() is the most negative one.
        Vec2 high(std::numeric_limits<float>::lowest());
        // Takes all four corners, because a tilted part may have its extremes at any of them. A
        // size of 2 by 4 gives the local corners (±1, ±2).
        for (const float x : {-0.5f, 0.5f}) {
            for (const float y : {-0.5f, 0.5f}) {
                const Vec2 corner = UiRoot::ScreenToUi(*UiEvents::LocalToScreen(part, Vec3(x * size.x, y * size.y, 0)));
                low = glm::min(low, corner);
                high = glm::max(high, corner);
            }
        }
        // An upright box around the corners: for a tilted part it is larger than the part itself,
        // so a check for overlap errs towards reporting one.
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // The comparisons are strict, so rectangles that merely touch do not overlap: spans of 0 to 10
    // and 10 to 20 fail at 10 < 10.
    static bool Overlap(const Rect& one, const Rect& other) {
        return one.x < other.Right() && other.x < one.Right() && one.y < other.Top() && other.y < one.Top();
    }

    /// The player holds plain units, against a computer that has no card it could play.
    void StartQuietBattle(CardClass myClass = CardClass::kSev) {
        // Equipment for a unit of its own side finds no target while that side is empty, and a
        // deck of nothing else never fills it. A test that places a unit on the opponent's side
        // and then ends the turn can no longer count on this.
        const uint32_t idleCard = CardWhere([](const CardMasterValue& card) {
            return card.IsEquipment() && !card.IsSelectCard() && card.GetEquipmentData()->IsTargetMyCharacter();
        });
        battle.Start(
            {.myClass = myClass, .myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, idleCard)});
        battle.Exchange();
        battle.WaitForMove();
    }
};

// The second battle of a run, from the same seed, deals, draws and lays out its hand as the first did, even though
// the hand of the first refused the cards that still came to it once it had ended.
TEST_F(SoloBattleTest, RunsFromTheExchangeToTheResultAndRepeatsFromItsSeed) {
    // Puts the hand into one string, so that a mismatch between runs prints both layouts.
    // Positions are rounded to two decimals, but a card still in flight would differ, hence the
    // wait for idleness before it is called.
    const auto hand = [] {
        std::string text = fmt::format("turn {}, deck {}", Battle().GetTurnCnt(), Player(kMy).GetDeckNumber());
        for (const auto& card : Player(kMy).GetHandList()) {
            const Vec3 at = card->GetPosition();
            text += fmt::format("\n{} at {:.2f} {:.2f} {:.2f}", card->GetCardId(), at.x, at.y, at.z);
        }
        return text;
    };
    std::vector<std::string> endings;
    std::vector<std::string> hands;
    for (int run = 0; run < 2; ++run) {
        BattleDriver::LogIn(*this);
        battle.Start({.myClass = CardClass::kLume, .enemyClass = CardClass::kGesh, .seed = 7});
        // Held by value: the exchange alters the hand, and the checks below need the cards as they
        // were dealt.
        const PlayerData::CardList dealt = Player(kMy).GetHandList();
        battle.Exchange({0, 2});
        battle.WaitForMove();
        // Cards 0 and 2 were handed in and must both be gone, while card 1 was kept.
        EXPECT_FALSE(Player(kMy).IsMine(dealt[0].Get()) || Player(kMy).IsMine(dealt[2].Get()));
        EXPECT_TRUE(Player(kMy).IsMine(dealt[1].Get()));
        WaitIdle();
        hands.push_back(hand());

        // A new bot with the same seed in each run; one shared by both would go into the second
        // run with its random sequence already advanced.
        BattleBot bot(battle, 7);
        // The move is made in the condition, so the body is empty. It stops at turn 6 or when the
        // bot has no move to make, which leaves a battle in progress to describe before it is
        // played out.
        while (Battle().GetTurnCnt() < 6 && bot.Move()) {
        }
        endings.push_back(BattleDriver::Describe());
        bot.PlayToEnd();
        battle.FinishResult();
        EXPECT_EQ(Battle().GetTurnCnt(), 7);
        // A battle that has reached its result must leave no snapshot behind.
        EXPECT_FALSE(BattleSnapshotManager::Instance().IsExistsSnapshot());
    }
    EXPECT_EQ(endings[0], endings[1]);
    EXPECT_EQ(hands[0], hands[1]);
}

TEST_F(SoloBattleTest, TheExchangeAreaAsksForCardsOnlyWhileNoneLiesInIt) {
    battle.Start({.myClass = CardClass::kSev, .seed = 3});
    const Ref<FieldCardController> card = Player(kMy).GetHand(0);
    // Grips the card where it lies at the time of the call and returns once it has stopped moving.
    // Without that wait, the next drag could aim at a place that the card is just leaving.
    const auto dragAndRest = [&](Vec3 to) {
        Drag(BattleDriver::TouchPoint(card->GetPosition()), BattleDriver::TouchPoint(to));
        WaitUntil([&] { return !Tween::IsRunning(card->GetObject()); }, "the card to rest");
    };
    Frames(30);
    EXPECT_TRUE(Find("ChangeArea/Hint"));
    // Read before the first drag, as it is where the second one takes the card back to.
    const Vec3 rest = card->GetPosition();
    dragAndRest({rest.x, 0, 5});
    EXPECT_FALSE(Find("ChangeArea/Hint"));
    // Taken back to the hand, it leaves the area empty and asking again.
    dragAndRest(rest);
    EXPECT_TRUE(Find("ChangeArea/Hint"));
    battle.Exchange();
}

// Detects an early end of turn from outside the bot: a playable hand is noted before a move, and a
// changed turn number on the next pass shows that this move ended the turn.
TEST_F(SoloBattleTest, TheRandomMoverSometimesEndsItsTurnWithMovesLeft) {
    battle.Start({.myClass = CardClass::kRud, .enemyClass = CardClass::kRud, .seed = 5});
    BattleBot bot(battle, 5, BattleBot::Style::kRandomMove);
    int endsWithCardsLeft = 0;
    std::optional<int> turnOfPlayableHand;
    // The wait stands both before the first pass and between passes, so the turn number and the
    // hand are read when the battle has settled.
    for (battle.WaitForMove(); !BattleDriver::IsOver(); battle.WaitForMove()) {
        const int turn = Battle().GetTurnCnt();
        // If turn 3 was noted with a playable card and this pass reads a later turn, the count
        // goes up by one. Had the bot played a card instead, the turn would still be 3 and nothing
        // would be counted.
        if (turnOfPlayableHand && *turnOfPlayableHand != turn) ++endsWithCardsLeft;
        // Forgets the last note, so that a turn whose hand has nothing left to play is not counted
        // when it ends.
        turnOfPlayableHand.reset();
        if (BattleDriver::IsWaitingForMove() && !Player(kMy).GetAvailableHand().empty()) turnOfPlayableHand = turn;
        if (!bot.Move()) break;
    }
    battle.FinishResult();
    EXPECT_EQ(Battle().GetTurnCnt(), BattleManager::kGoToResultStateTurn);
    EXPECT_GE(endsWithCardsLeft, 1);
}

TEST_F(SoloBattleTest, SaysWhyAMoveIsRefusedAndChangesNothing) {
    // Describes the battle, makes the move, waits for the message and then for the next move
    // before describing it again. The last wait matters: a refused card may still be on its way
    // back when the message appears.
    const auto expectRefusal = [this](SystemMessage message, const Action& move) {
        const std::string before = BattleDriver::Describe();
        move();
        WaitUntil([message] { return Message() == message; }, "the refusal");
        battle.WaitForMove();
        EXPECT_EQ(BattleDriver::Describe(), before);
    };
    StartQuietBattle();
    // With no unit on the board, the equipment has nothing to go on.
    const int equipment = Give(CardWhere([](const CardMasterValue& card) { return card.IsEquipment(); }));
    expectRefusal(SystemMessage::kNoneTarget, [&] { battle.PlayCard(equipment); });

    // The hand closes up after each play, so position 0 stands for a new card each time. These
    // three plays also use up the turn's limit, which the next refusal depends on.
    for (const int slot : {0, 1, 2}) {
        battle.PlayCard(0, slot);
        battle.WaitForMove();
        EXPECT_TRUE(UnitOn(slot));
    }
    expectRefusal(SystemMessage::kUseCardOver, [&] { battle.PlayCard(0, 3); });

    Place(PlainUnit(), 8);
    Place(CardWhere(
              [](const CardMasterValue& card) { return card.IsCharacter() && card.GetCharacterData()->_protection; }),
          9);
    // The unit in slot 0 was played this turn and may not attack yet.
    expectRefusal(SystemMessage::kNotAttack, [&] { battle.Attack(0, 9); });
    // A placed unit, unlike one played from the hand, can attack at once. That leaves the
    // protecting unit in slot 9 as the reason why slot 8 is refused.
    Place(PlainUnit(), 3);
    expectRefusal(SystemMessage::kNotSelectAppeal, [&] { battle.Attack(3, 8); });

    // Read before the attack, since the unit may not survive it.
    const int soul = UnitOn(9)->GetNowSoul();
    battle.Attack(3, 9);
    battle.WaitForMove();
    // Either outcome proves the hit. Testing for an empty slot first keeps a destroyed unit from
    // being asked for its soul.
    EXPECT_TRUE(!UnitOn(9) || UnitOn(9)->GetNowSoul() < soul);
}

TEST_F(SoloBattleTest, AFourthCardSaysThatThreeIsTheLimitAndLeavesSoulAndLogInSight) {
    StartQuietBattle();
    for (const int slot : {0, 1, 2}) {
        battle.PlayCard(0, slot);
        battle.WaitForMove();
    }
    battle.PlayCard(0, 3);
    WaitText("1ターンに使えるカードは3枚までです。");
    Frames(8);
    Snap("fourth-card");
    // The text opens with the general refusal, and the reason awaited above comes after it.
    EXPECT_THAT(Text("TextArea/Background/Text"), testing::StartsWith("これ以上カードを使用できません。"));
    const Ref<Object> background = Find("TextArea/Background");
    const Rect band = ShownArea(*background, background->GetComponent<Widget>()->Size());
    // Both sides' soul, on the board, and the buttons beside it.
    const std::pair<const char*, Vec2> uncovered[] = {{"SoulPlatePlayer", {5.2f, 6}},
                                                      {"SoulPlateEnemy", {5.2f, 6}},
                                                      {"BattleLogButton", {}},
                                                      {"BattleLogButton/Caption", {}},
                                                      {"OptionButton", {}}};
    // An empty size means that the part is a widget and knows its own; the soul plates carry a
    // size given by hand.
    for (const auto& [path, size] : uncovered) {
        const Ref<Object> part = Find(path);
        ASSERT_TRUE(part) << path;
        const Rect shown = ShownArea(*part, size == Vec2() ? part->GetComponent<Widget>()->Size() : size);
        EXPECT_FALSE(Overlap(band, shown)) << path;
    }
    EXPECT_FALSE(UnitOn(3));
}

TEST_F(SoloBattleTest, ACardDraggedOverAUnitIsDrawnInFrontOfItsSoulAndComesDownInTheHand) {
    StartQuietBattle();
    Place(PlainUnit(), 1);
    const Ref<FieldCardController> card = Player(kMy).GetHandList().front();
    const Object& soul = UnitOn(1)->GetObject().At("Controller/Soul/Value");
    // The later camera draws over the other, whatever the sorting layers within each.
    const auto cameraDepth = [](const Object& object) {
        return LayerUtils::GetCameraFromLayerKind(object.GetLayer())->Depth();
    };
    // The baseline for the checks below: unless the depths are equal at rest, a greater one during
    // the drag would not show that the drag had raised the card.
    ASSERT_EQ(cameraDepth(card->GetObject()), cameraDepth(soul)) << "a card at rest lies among the units";

    const Vec2 grip = battle.Reach(0);
    const Vec2 over = BattleDriver::TouchPoint(UnitOn(1)->GetPosition());
    Press(grip);
    // Moves in twelve even steps: step 3 is a quarter of the way and step 12 lies exactly over the
    // unit.
    for (int step = 1; step <= 12; ++step) MoveTo(grip + (over - grip) * (static_cast<float>(step) / 12));
    Frames(12);
    Snap("card-over-unit");
    // Looks at each renderer of the card, since a child left on the old layer would still be drawn
    // among the units.
    for (const Ref<Renderer>& part : card->GetObject().GetComponentsInChildren<Renderer>()) {
        EXPECT_GT(cameraDepth(part->GetObject()), cameraDepth(soul)) << part->GetObject().Name();
    }

    // Let go away from the slots: back in the hand, it lies among the units again.
    MoveTo(grip);
    Release();
    battle.WaitForMove();
    WaitUntil([&] { return !Tween::IsRunning(card->GetObject()); }, "the card to rest");
    Frames(30);
    EXPECT_EQ(cameraDepth(card->GetObject()), cameraDepth(soul));
}

TEST_F(SoloBattleTest, AFourthCardFlickedOrLetGoLateIsStillExplainedAfterTheFingerLifts) {
    StartQuietBattle();
    for (const int slot : {0, 1, 2}) {
        battle.PlayCard(0, slot);
        battle.WaitForMove();
    }
    const int held = Player(kMy).GetHandCount();
    const auto refusalShown = [] { return Message() == SystemMessage::kUseCardOver; };
    // Lets go before the card has followed the finger.
    const Vec2 grip = battle.Reach(0);
    Press(grip);
    MoveTo(grip + Vec2(0, 150));
    Release();
    WaitUntil(refusalShown, "the refusal of a flicked card");
    // The first refusal must be gone before the second attempt, or the wait there would be met by
    // the old message.
    WaitUntil([&] { return !refusalShown(); }, "the refusal to close");

    // Held until the refusal has nearly gone by itself: it stays a second from the release on.
    const Vec2 again = battle.Reach(0);
    Press(again);
    for (int step = 1; step <= 6; ++step) MoveTo(again + Vec2(0, 60.0f * step));
    WaitUntil(refusalShown, "the refusal while the card is held");
    Frames(28);
    Release();
    // By now at least 28 + 24 = 52 frames have passed since the message was seen, so it is still
    // up because the release gave it new time.
    Frames(24);
    EXPECT_TRUE(refusalShown()) << "gone soon after the release";
    WaitUntil([&] { return !refusalShown(); }, "the refusal to close");
    battle.WaitForMove();
    EXPECT_EQ(Player(kMy).GetHandCount(), held);
}

TEST_F(SoloBattleTest, ACardWaitingForATargetSaysWhatToChooseUntilItIsPutBack) {
    StartQuietBattle();
    Place(PlainUnit(), 8);
    // The expected prompt speaks of an enemy unit, so the card must take a single enemy and no
    // second target. Cards that open another choice first are left out.
    const int held = Give(CardWhere([](const CardMasterValue& card) {
        if (!card.IsSupport() || card.IsSelectCard() || card.IsComboCard()) return false;
        const auto support = card.GetSupportData(false);
        return support->IsTargetCharacter() && support->GetTarget1() == SupportTarget1::kEnemy &&
               support->GetTarget3() == SupportTarget3::kSingle && !support->_secondTargetSupportId;
    }));
    // Counted after the card was given, so the same number at the end means that it came back.
    const int hand = Player(kMy).GetHandCount();
    battle.PlayCard(held);
    WaitUntil(BattleDriver::IsChoosingSlot, "the choice of a target");
    WaitObject("Mask/Prompt");
    EXPECT_EQ(Text("Mask/Prompt/Label"), "相手のユニットを選択してください。");
    Frames(8);
    Snap("target-prompt");

    // An empty slot on our own side is no target for this card, so the tap gives up the choice.
    battle.TapSlot(0);
    WaitUntil([] { return !BattleDriver::IsChoosingSlot(); }, "the card to go back");
    WaitGone("Mask/Prompt");
    battle.WaitForMove();
    EXPECT_EQ(Player(kMy).GetHandCount(), hand);
}

TEST_F(SoloBattleTest, AUnitThatCannotAttackSaysWhatItWaitsFor) {
    StartQuietBattle();
    Place(PlainUnit(), 8);
    // Played rather than placed, because a placed unit would be ready to attack.
    battle.PlayCard(0, 0);
    battle.WaitForMove();
    Place(CardWhere([](const CardMasterValue& card) { return card.IsCharacter() && card.GetCharacterData()->_bind; }),
          1);
    Place(PlainUnit(), 2);
    // Spends the attack on the model itself, which leaves the unit in slot 8 untouched as the
    // target for all three refusals.
    UnitOn(2)->GetModel().Attack();

    const std::pair<int, const char*> refusals[] = {
        {0, "場に出たばかりで準備中です。"},
        {1, "【バインド】の間は攻撃できません。"},
        {2, "このターンはもう攻撃しました。"},
    };
    for (const auto& [slot, why] : refusals) {
        const std::string before = BattleDriver::Describe();
        battle.Attack(slot, 8);
        WaitText(why);
        EXPECT_THAT(Text("TextArea/Background/Text"), testing::StartsWith("このユニットは攻撃できません。")) << why;
        Frames(8);
        Snap("attack-refused");
        battle.WaitForMove();
        EXPECT_EQ(BattleDriver::Describe(), before) << why;
    }
}

TEST_F(SoloBattleTest, AnEvolutionThatCannotBeMadeSaysWhy) {
    StartQuietBattle(CardClass::kLume);
    const uint32_t unit = CardWhere([](const CardMasterValue& card) {
        return card.IsCharacter() && card.GetCharacterData()->GetSupportIdFromTrigger(
                                         false, CharacterTrigger::kEvolution, CardCategory::kNone);
    });
    const auto expectRefusal = [this](int slot, const std::string& words) {
        const std::string before = BattleDriver::Describe();
        battle.Evolve(slot);
        WaitText(words);
        Frames(8);
        Snap("evolution-refused");
        battle.WaitForMove();
        EXPECT_EQ(BattleDriver::Describe(), before) << words;
    };
    // A unit that cannot evolve has no arrow: the finger lets go over a plain one.
    Place(PlainUnit(), 0);
    // Slot 0 is refused three times for different reasons as the battle goes on: the turn is too
    // early, then no unit on the board can evolve, then others can but this one cannot.
    expectRefusal(0, "あと3ターンで進化できます。");
    EXPECT_EQ(Battle3DUI::GetInstance()->GetClassButton(kMy)->GetTurnsBeforeEvolution(), 3);
    // Ending a turn and waiting for the move also passes the opponent's turn, so the count may
    // step over the limit; hence the comparison with < and not !=.
    while (Battle().GetTurnCnt() < BattleManager::kAvailableRevolutionTurn) {
        battle.EndTurn();
        battle.WaitForMove();
    }
    expectRefusal(0, "進化できるユニットがいません。");
    // Two units that can evolve: one uses up the turn's evolution, the other is then refused for
    // it.
    for (const int slot : {1, 2}) Place(unit, slot);
    expectRefusal(0, "このユニットは進化できません。");
    battle.Evolve(1);
    battle.WaitForMove();
    ASSERT_TRUE(UnitOn(1)->IsEvolutioned());
    expectRefusal(2, "進化できるのは1ターンに1回までです。");

    // The evolved unit starts anew, and says so when it is asked to attack.
    Place(PlainUnit(), 8);
    battle.Attack(1, 8);
    WaitText("進化したばかりで準備中です。");
}

TEST_F(SoloBattleTest, AUnitWithoutAnAbilitySaysSoInItsDetail) {
    StartQuietBattle();
    // Looks the panel up on each call, because it is closed and opened again between the two
    // checks.
    const auto detailText = [] {
        return SceneObject(Find("CardDetail")).GetChildren<TextMesh>("Controller/Detail/Text")->Text();
    };
    const uint32_t plain = CardWhere([](const CardMasterValue& card) {
        return card.IsCharacter() && card._comment.empty() && card.GetCharacterData()->GetSupportIds().empty();
    });
    const int held = Give(plain);
    battle.TapCard(held);
    WaitObject("CardDetail");
    Frames(20);
    Snap("plain-card-detail");
    EXPECT_EQ(detailText(), "このユニットは能力を持ちません。");
    battle.TapBesideBoard();
    // Were the first panel still there, the wait for the second one could end on it.
    WaitGone("CardDetail");
    battle.PlayCard(held, 0);
    battle.WaitForMove();
    ASSERT_EQ(UnitOn(0)->GetCardId(), plain);
    battle.TapSlot(0);
    WaitObject("CardDetail");
    Frames(20);
    Snap("plain-unit-detail");
    EXPECT_EQ(detailText(), "このユニットは能力を持ちません。");
}

// Checks the wording in the master data first, so that a changed greeting fails there and is not
// mistaken for a wrong line break.
TEST_F(SoloBattleTest, TheVersusGreetingBreaksWhereJapaneseMayBreak) {
    // The leader's greeting is eleven characters and ends in a closing mark, which keeps to its line.
    ASSERT_EQ(BattleEmotion::GetMessage(LeaderSkinMaster::Instance().GetDefaultSkinID(CardClass::kGesh),
                                        BattleEmotion::EmotionKind::kBattleStartHello),
              "るーれっと、すたーと！");
    std::optional<std::pair<std::string, bool>> greeting;
    // Set before the start, as the greeting comes and goes while Start is still running. It keeps
    // the first reading taken at full scale and ignores the bubble while it is growing.
    Watch([&] {
        const Ref<Object> talk = Find("PlayerTalk");
        if (greeting || !talk || SceneObject(talk).GetLocalScale().x < 1) return;
        const Ref<Object> second = SceneObject(talk).GetChildren("Label");
        greeting = {talk->GetComponent<Label>()->Text(), second && second->IsActiveSelf()};
        Snap("versus-greeting");
    });
    battle.Start({.myClass = CardClass::kGesh});
    // The watcher refers to a local variable, so it is taken off before the test goes on.
    Watch(nullptr);
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->first, "るーれっと、すたーと！");
    EXPECT_FALSE(greeting->second);
}

TEST_F(SoloBattleTest, AChoiceThatIsGivenUpLeavesTheCardInTheHand) {
    StartQuietBattle();
    Place(PlainUnit(), 0);
    Place(PlainUnit(), 8);
    const int twoTargets = Give(CardWhere([](const CardMasterValue& card) {
        const auto support = card.IsSupport() && !card.IsSelectCard() ? card.GetSupportData() : nullptr;
        return support && support->IsSecondTargetSupport() && support->ShouldRunTargetSelect();
    }));
    // Both numbers are places in the hand and are used again after each choice is given up, so
    // they hold only as long as no card has left the hand.
    const int chooseOne =
        Give(CardWhere([](const CardMasterValue& card) { return card.IsSelectCard() && card.IsCharacter(); }));
    const std::string before = BattleDriver::Describe();

    battle.PlayCard(twoTargets);
    WaitUntil(BattleDriver::IsChoosingSlot, "the first target");
    // The first target may be on either side, depending on the card that was found; a unit stands
    // ready on both.
    battle.TapSlot(Player(kMy).GetHand(twoTargets)->GetSupportData()->IsTargetEnemy() ? 8 : 0);
    Snap("second-target");
    EXPECT_TRUE(BattleDriver::IsChoosingSlot());
    battle.TapBesideBoard();
    battle.WaitForMove();

    battle.PlayCard(chooseOne, 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the options");
    Frames(20);
    Snap("options");
    battle.TapBesideBoard();
    battle.WaitForMove();
    Frames(30);
    Snap("given-up");
    EXPECT_EQ(BattleDriver::Describe(), before);
    // A choice given up must not count towards the cards used this turn.
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 0);

    // Read while the card is still in the hand; after the play, this place no longer holds it.
    const auto options = Player(kMy).GetHand(chooseOne)->GetCardMaster()->GetSelectCardIds();
    battle.PlayCard(chooseOne, 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the options");
    battle.TapOption(1);
    // The comma makes each pass wait before it asks whether a slot is to be chosen. The bot
    // answers any such choice that the option brings, and with none pending the loop ends at once.
    for (BattleBot bot(battle, 1); battle.WaitForMove(), BattleDriver::IsChoosingSlot();) bot.Move();
    ASSERT_TRUE(UnitOn(1));
    EXPECT_EQ(UnitOn(1)->GetCardId(), options[1]);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
}

TEST_F(SoloBattleTest, ASupportOnAUnitItMayNotChooseSaysWhoToChooseAndReturnsToTheHand) {
    StartQuietBattle();
    Place(PlainUnit(), 0);
    Place(PlainUnit(), 8);
    // A card with one target, which must be an enemy, so that our own unit in slot 0 is a wrong
    // choice and slot 8 a right one.
    const int support = Give(CardWhere([](const CardMasterValue& card) {
        const auto data = card.IsSupport() && !card.IsSelectCard() ? card.GetSupportData() : nullptr;
        return data && data->ShouldRunTargetSelect() && data->IsTargetEnemy() && !data->IsSecondTargetSupport();
    }));
    const std::string before = BattleDriver::Describe();

    battle.PlayCard(support);
    WaitUntil(BattleDriver::IsChoosingSlot, "the target");
    battle.TapSlot(0);
    WaitUntil([] { return Message() == SystemMessage::kPleaseSelectEnemyUnit; }, "the refusal");
    Snap("own-unit-refused");
    // The refusal ends the choice: the card is back in the hand and may be played again.
    battle.WaitForMove();
    Frames(30);
    Snap("back-in-hand");
    EXPECT_FALSE(BattleDriver::IsChoosingSlot());
    EXPECT_EQ(BattleDriver::Describe(), before);
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 0);

    // The same place in the hand works again because the description matched: the card went back
    // to where it was.
    battle.PlayCard(support);
    WaitUntil(BattleDriver::IsChoosingSlot, "the target");
    battle.TapSlot(8);
    battle.WaitForMove();
    EXPECT_EQ(Player(kMy).GetConsumedCardCount(), 1);
}

TEST_F(SoloBattleTest, ADragWhileCardsAreDrawnLosesNoCardAndTheNextDragPlays) {
    StartQuietBattle();
    battle.EndTurn();
    // Taken before our next draw, as the number from which both the wait and the final count
    // start.
    const int held = Player(kMy).GetHandCount();
    // The opponent's turn passes; ours opens with cards flying from the deck.
    const auto drawing = [held] {
        return Battle().IsMyTurn() && Player(kMy).GetHandCount() > held &&
               std::ranges::any_of(Player(kMy).GetHandList(),
                                   [](const auto& card) { return Tween::IsRunning(card->GetObject()); });
    };
    WaitUntil(drawing, "the draw");
    const Ref<FieldCardController> card = Player(kMy).GetHand(0);
    const Vec2 lifted = BattleDriver::TouchPoint(card->GetPosition()) + Vec2(0, 150);
    const Vec2 slot = BattleDriver::TouchPoint(Field::GetFieldControllerFromFieldIndex(0)->GetPosition());
    Press(lifted - Vec2(0, 150));
    // Begins at i = 0 with the lift of 150 above the grip and ends at i = 12 exactly on the slot.
    for (int i = 0; i <= 12; ++i) MoveTo(Lerp(lifted, slot, static_cast<float>(i) / 12));
    Snap("dragged-while-drawing");
    Release();
    battle.WaitForMove();
    Frames(30);
    Snap("after-the-draw");
    EXPECT_TRUE(Player(kMy).IsMine(card.Get()));
    // Two cards are drawn, up to the hand's limit: from 4 held, 6 are expected. Had the drag
    // played its card, there would be 5.
    EXPECT_EQ(Player(kMy).GetHandCount(), std::min(held + 2, static_cast<int>(PlayerData::kHandMax)));
    EXPECT_FALSE(UnitOn(0));

    battle.PlayCard(0, 1);
    battle.WaitForMove();
    EXPECT_TRUE(UnitOn(1));
}

TEST_F(SoloBattleTest, EvolvesOnceATurnAndRetiresDuringABanner) {
    StartQuietBattle(CardClass::kLume);
    while (Battle().GetTurnCnt() < BattleManager::kAvailableRevolutionTurn) {
        battle.EndTurn();
        battle.WaitForMove();
    }
    const uint32_t unit = CardWhere([](const CardMasterValue& card) {
        return card.IsCharacter() && card.GetCharacterData()->GetSupportIdFromTrigger(
                                         false, CharacterTrigger::kEvolution, CardCategory::kNone);
    });
    for (const int slot : {0, 1}) Place(unit, slot);
    // Both units could evolve and both are asked to in the same turn, so the second stays as it is
    // because of the limit of one.
    for (const int slot : {0, 1}) {
        battle.Evolve(slot);
        for (BattleBot bot(battle, 1); battle.WaitForMove(), BattleDriver::IsChoosingSlot();) bot.Move();
    }
    EXPECT_TRUE(UnitOn(0)->IsEvolutioned());
    EXPECT_FALSE(UnitOn(1)->IsEvolutioned());

    battle.EndTurn();
    // Retires while the banner is up, not at a moment when the battle waits for a move.
    WaitUntil([] { return Battle().IsSceneState(SceneState::kTurnUp); }, "the banner");
    battle.Retire();
    battle.FinishResult();
    EXPECT_TRUE(Battle().IsSceneState(SceneState::kResult));
    EXPECT_EQ(BattleSceneManager::Current()->GetResultState(), BattleResult::kLose);
}

TEST_F(SoloBattleTest, ResumesAtTheEndOfTheLastTurn) {
    battle.Start({.myClass = CardClass::kGesh, .difficulty = SingleDifficult::kHard});
    BattleBot bot(battle, 3);
    while (bot.Move()) {
        battle.WaitForMove();
        if (Battle().GetTurnCnt() >= 2 && BattleDriver::IsWaitingForMove()) break;
    }
    battle.EndTurn();
    WaitUntil([] { return Battle().IsSceneState(SceneState::kTurnUp); }, "the banner");
    // Described at the banner after our turn, which is the point that resuming must bring back.
    const std::string saved = BattleDriver::Describe();
    // Lets the running battle go on past that point, so that a match after resuming cannot come
    // from a battle that had merely stood still.
    Frames(200);

    BattleDriver::LogIn(*this);
    battle.Resume();
    EXPECT_EQ(BattleDriver::Describe(), saved);
    // The difficulty is not passed to Resume, so it has to come from what was saved.
    EXPECT_EQ(Battle().GetDifficult(), SingleDifficult::kHard);
    battle.WaitForMove();
    Snap("resumed");
    battle.Retire();
}

// The parameter is the bot's seed, which decides the battle it sets up as well as its moves.
class ShortSoak : public BattleJourney, public testing::WithParamInterface<int> {};

// Has no expectation of its own: it passes by reaching the end. The bot is made before the start
// because it supplies the battle's settings.
TEST_P(ShortSoak, RandomDecksPlayToTheEnd) {
    BattleBot bot(battle, GetParam());
    battle.Start(bot.RandomBattle());
    bot.PlayToEnd();
}

// The upper bound is left out: the seeds are 1, 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(Seeds, ShortSoak, testing::Range(1, 5));

}  // namespace
}  // namespace veltrune
