#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/turn_button.h"
#include "data/master/card_master.h"
#include "engine/ui/widget.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_guides.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "support/battle_bot.h"
#include "support/journey_test.h"
#include "support/tutorial_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;
using SceneState = BattleManager::SceneState;

constexpr char kMask[] = "Navigation/Mask";
constexpr char kLine[] = "Navigation/NavigationWindow/Message/Label";
constexpr int kLessonFrameLimit = 6000;

/// A lesson replayed from the home screen, played by touch as a new player would.
class TutorialBattleTest : public JourneyTest {
protected:
    void SetUp() override {
        GoHome();
        Server().RecordRequests();
    }

    static Ref<TutorialBattleSceneManager> Scene() {
        return dynamic_cast<TutorialBattleSceneManager*>(SceneBase::GetInstance().Get());
    }
    static NavigationEvent* Navigator() { return Scene() ? Scene()->GetNavigationEvent() : nullptr; }
    static bool IsSpeaking() { return Navigator() && Navigator()->IsEvent(); }

    /// From the home screen's lesson page.
    void Replay(int chapter) {
        Tap("SingleButton");
        Tap("SingleUI/TutorialButton");
        Tap(fmt::format("TutorialUI/Ch{}Button", chapter));
        // The lesson's opening scenario comes first, and after a skip the scenario that a skip plays.
        TutorialJourney(*this).SkipScenario();
        ReadScenariosUntil(TutorialBattleSceneManager::kSceneName);
    }

    void ReadScenariosUntil(std::string_view scene) {
        for (int frame = 0; frame < kLessonFrameLimit && Scenes::CurrentName() != scene; ++frame) {
            if (Scenes::CurrentName() == "ScenarioScene" && CanTap("TouchArea") && !SceneBase::IsClickLocked()) {
                TapAt({0, 0});
            } else {
                Frames(1);
            }
        }
        WaitScene(scene);
    }

    /// Taps through the navigator's lines until it falls silent, and returns what it said. `shots` names the lines
    /// (by their index) whose screens are saved; `atLine` sees each line once it is whole, before its tap. No line
    /// hides a soul total that it lights up.
    std::vector<std::string> Listen(const std::map<size_t, std::string>& shots = {},
                                    const std::function<void(size_t)>& atLine = nullptr) {
        std::vector<std::string> lines;
        WaitUntil(IsSpeaking, "the navigator", kLessonFrameLimit);
        while (IsSpeaking()) {
            WaitUntil(
                [] {
                    return !IsSpeaking() || Navigator()->GetMessageState() == NavigationEvent::MessageState::kTouchWait;
                },
                "a whole line");
            if (!IsSpeaking()) break;
            if (const auto shot = shots.find(lines.size()); shot != shots.end()) Snap(shot->second);
            ExpectLitSoulTotalsInSight(lines.size());
            if (atLine) atLine(lines.size());
            lines.push_back(Text(kLine));
            Tap(kMask);
            WaitUntil(
                [] {
                    return !IsSpeaking() || Navigator()->GetMessageState() != NavigationEvent::MessageState::kTouchWait;
                },
                "the tap to take");
        }
        return lines;
    }

    /// The window's height at each line heard, to show that a line naming no place leaves the window where it was.
    struct Heights {
        std::vector<float> byLine;
        std::function<void(size_t)> Note() {
            return [this](size_t) {
                byLine.push_back(SceneObject(Find("Navigation/NavigationWindow")).GetLocalPosition().y);
            };
        }
    };

    /// A soul total that a line lights up is not hidden behind the navigator's portrait or message box.
    static void ExpectLitSoulTotalsInSight(size_t line) {
        for (const char* number : {"NumberPlayer", "NumberEnemy"}) {
            const Ref<Object> total = Find(number);
            if (!total || total->GetLayer() != Layer::kDefault2) continue;
            const Vec2 point = PointOf(*total);
            for (const char* part : {"NavigationWindow/Navigator", "NavigationWindow/Message"}) {
                const Ref<Widget> widget = Find(fmt::format("Navigation/{}", part))->GetComponent<Widget>();
                const Vec2 centre = PointOf(widget->GetObject());
                const Vec2 half = widget->Size() / 2.f;
                EXPECT_FALSE(std::abs(point.x - centre.x) < half.x && std::abs(point.y - centre.y) < half.y)
                    << number << " under " << part << " at line " << line;
            }
        }
    }

    /// Until the lesson offers a move, which the induction's guides show.
    void WaitForInduction() {
        WaitUntil(
            [] {
                return !IsSpeaking() && std::ranges::any_of(Scene()->GetInductionTargets(), [](const auto& induction) {
                    return !induction->IsSuccess;
                });
            },
            "a guided move", kLessonFrameLimit);
        battle.WaitForMove();
    }

    /// Drops the last card of the hand on the board, and taps the slot that it asks for.
    void UseLastCardOn(int slot) {
        battle.PlayCard(HandCount() - 1);
        WaitUntil(BattleDriver::IsChoosingSlot, "the choice of a target");
        battle.TapSlot(slot);
    }

    void TapTurnButton() {
        TapAt(BattleDriver::TouchPoint(Battle3DUI::GetInstance()->GetTurnEndButton()->GetPosition()));
    }

    static int HandCount() { return Player(kMy).GetHandCount(); }
    static bool IsEmpty(int slot) { return !Field::GetFieldControllerFromFieldIndex(slot)->IsSummon(); }
    static int SoulOn(int slot) {
        return Field::GetFieldControllerFromFieldIndex(slot)->GetFieldCharacter()->GetNowSoul();
    }

    /// The lesson has ended: back on the home screen's lesson page, without a word to the server about progress.
    void ExpectBackHomeWithLiveCards() {
        ReadScenariosUntil("HomeScene");
        WaitIdle();
        EXPECT_TRUE(CanTap("TutorialUI/Ch1Button"));
        for (const auto& request : Server().Requests()) EXPECT_NE(request.path, "/tutorial/set_progress.php");
        EXPECT_EQ(CardMaster::Instance().TryGetValue(9001)->_profile, "はじめの一歩は、誰でも震える。");
    }

    BattleDriver battle{*this};
};

TEST_F(TutorialBattleTest, FirstLessonLetsOnlyTheAskedMoveThroughAndCountsTheRealSouls) {
    Replay(1);
    EXPECT_EQ(Listen().size(), 1u);  // the coin toss
    EXPECT_EQ(Listen({{1, "lesson1-own-mat"},
                      {2, "lesson1-own-deck"},
                      {4, "lesson1-hand"},
                      {6, "lesson1-soul"},
                      {15, "lesson1-enemy-hand"}})
                  .size(),
              20u);  // the board
    // While the navigator speaks of a unit's soul, the mark frames the gem of the enlarged card.
    const auto summonLines = Listen({{1, "lesson1-drawn-cards"}, {8, "lesson1-picked-card"}}, [](size_t line) {
        if (line != 8) return;
        const Ref<Object> mark = Find("MarkGuide/Panel/Sprite");
        const Ref<Object> gem = Player(kMy).GetHand(HandCount() - 1)->GetObject().Find("Controller/Soul");
        ASSERT_TRUE(mark && gem);
        EXPECT_NEAR(PointOf(*gem).x, PointOf(*mark).x, 25);
        EXPECT_NEAR(PointOf(*gem).y, PointOf(*mark).y, 25);
    });
    ASSERT_EQ(summonLines.size(), 17u);

    WaitForInduction();
    Snap("lesson1-first-summon-guides");
    // The mark frames the slot that the guide points at.
    const Ref<Object> mark = Find("MarkGuide/Panel/Sprite");
    ASSERT_TRUE(mark);
    const Vec2 slotPoint = BattleDriver::TouchPoint(Field::GetFieldControllerFromFieldIndex(1)->GetPosition());
    EXPECT_NEAR(PointOf(*mark).x, slotPoint.x, 80);
    EXPECT_NEAR(PointOf(*mark).y, slotPoint.y, 80);

    const int hand = HandCount();
    // Another card, another slot and the turn button all do nothing.
    battle.PlayCard(0, 1);
    battle.PlayCard(hand - 1, 2);
    TapTurnButton();
    Frames(30);
    EXPECT_TRUE(IsEmpty(1));
    EXPECT_TRUE(IsEmpty(2));
    EXPECT_EQ(HandCount(), hand);
    EXPECT_TRUE(Battle().IsSceneState(SceneState::kActive));

    battle.PlayCard(hand - 1, 1);
    WaitUntil([] { return static_cast<bool>(Find("Good")); }, "the praise", kLessonFrameLimit);
    Frames(10);
    Snap("lesson1-praise");
    EXPECT_EQ(Listen({{1, "lesson1-unit-spotlight"}}).size(), 12u);
    EXPECT_EQ(SoulOn(1), 5);
    WaitUntil([] { return Scene()->GetInductionTargets().empty(); }, "the turn-end lesson");
    Frames(15);
    Snap("lesson1-turn-end-guide");
    TapTurnButton();

    // The opponent's first turn, which the script plays.
    EXPECT_EQ(Listen().size(), 2u);
    EXPECT_EQ(Listen().size(), 1u);
    EXPECT_FALSE(IsEmpty(9));
    EXPECT_EQ(Listen().size(), 2u);

    Heights attack;
    EXPECT_EQ(Listen({}, attack.Note()).size(), 11u);
    EXPECT_EQ(attack.byLine.at(1), attack.byLine.at(0)) << "the line on the last turn";
    WaitForInduction();
    battle.Attack(1, 9);
    const auto attackLines = Listen();
    ASSERT_EQ(attackLines.size(), 7u);
    EXPECT_TRUE(IsEmpty(9));
    EXPECT_EQ(SoulOn(1), 2);
    EXPECT_NE(attackLines[5].find("残りソウルが2になっちゃったので\nこちらの合計ソウルも2点"), std::string::npos)
        << attackLines[5];

    WaitForInduction();
    battle.PlayCard(HandCount() - 1, 2);
    EXPECT_EQ(Listen().size(), 5u);
    WaitUntil([] { return Scene()->GetInductionTargets().empty(); }, "the turn-end lesson");
    TapTurnButton();

    Heights totals;
    const auto lastTurn = Listen({}, totals.Note());
    ASSERT_EQ(lastTurn.size(), 2u);
    EXPECT_EQ(totals.byLine.at(1), totals.byLine.at(0)) << "the line of the totals";
    EXPECT_NE(lastTurn[1].find("あなたの合計ソウルが6で相手が0"), std::string::npos) << lastTurn[1];
    EXPECT_EQ(Listen().size(), 2u);
    EXPECT_EQ(Player(kMy).GetSoul(), 6u);
    EXPECT_EQ(Player(kEnemy).GetSoul(), 5u);
    EXPECT_EQ(Listen().size(), 1u);

    // The result, then the last word over it.
    EXPECT_EQ(Listen({{0, "lesson1-result"}}).size(), 1u);
    ExpectBackHomeWithLiveCards();
}

TEST_F(TutorialBattleTest, SecondLessonTeachesTheAppealRefusesTheWrongChoiceAndWinsByTheEquipment) {
    Replay(2);
    EXPECT_EQ(Listen().size(), 1u);  // the opponent begins
    EXPECT_EQ(Listen().size(), 3u);
    EXPECT_FALSE(IsEmpty(10));
    EXPECT_FALSE(IsEmpty(8));
    EXPECT_EQ(Listen().size(), 4u);

    // Two summons in a row, with no line between them.
    WaitForInduction();
    battle.PlayCard(HandCount() - 1, 4);
    WaitForInduction();
    battle.PlayCard(HandCount() - 1, 6);
    EXPECT_EQ(Listen({{1, "lesson2-unit-card"}, {3, "lesson2-quick-mark"}}).size(), 6u);

    // Slot 10 cannot be attacked while the appeal stands: that is the lesson, and then only slot 8 is left.
    WaitForInduction();
    Snap("lesson2-either-slot");
    EXPECT_TRUE(Find("OrSprite"));
    battle.Attack(6, 10);
    EXPECT_EQ(Listen().size(), 7u);
    EXPECT_FALSE(IsEmpty(10));
    WaitForInduction();
    EXPECT_EQ(Scene()->GetInductionTargets().size(), 1u);
    battle.Attack(6, 8);
    EXPECT_EQ(Listen().size(), 5u);
    EXPECT_TRUE(IsEmpty(8));
    EXPECT_EQ(Listen().size(), 9u);

    WaitForInduction();
    UseLastCardOn(10);
    EXPECT_EQ(Listen().size(), 4u);
    EXPECT_TRUE(IsEmpty(10));
    WaitUntil([] { return Scene()->GetInductionTargets().empty(); }, "the turn-end lesson");
    TapTurnButton();

    Heights lastTurn;
    EXPECT_EQ(Listen({}, lastTurn.Note()).size(), 3u);
    EXPECT_EQ(lastTurn.byLine.at(1), lastTurn.byLine.at(0)) << "the line of the totals";
    EXPECT_EQ(Listen().size(), 1u);
    EXPECT_EQ(Listen().size(), 2u);
    EXPECT_EQ(Player(kMy).GetSoul(), 2u);
    EXPECT_EQ(Player(kEnemy).GetSoul(), 8u);

    EXPECT_EQ(Listen().size(), 2u);  // the last turn begins
    EXPECT_EQ(Listen().size(), 8u);
    WaitForInduction();
    const int hand = HandCount();
    // The first effect is not the lesson's: choosing it plays nothing, and the card goes back to the hand.
    battle.PlayCard(hand - 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the choice of an effect");
    battle.TapOption(0);
    WaitUntil([] { return !Events().IsEvent(); }, "the choice to close");
    EXPECT_EQ(HandCount(), hand);
    EXPECT_EQ(Player(kEnemy).GetSoul(), 8u);
    WaitForInduction();
    battle.PlayCard(hand - 1);
    WaitUntil(BattleDriver::IsChoosingOption, "the choice of an effect");
    Snap("lesson2-choice");
    battle.TapOption(1);
    WaitUntil(BattleDriver::IsChoosingSlot, "the choice of a row");
    battle.TapSlot(10);
    EXPECT_EQ(Listen().size(), 5u);
    EXPECT_EQ(Player(kEnemy).GetSoul(), 4u);

    WaitForInduction();
    UseLastCardOn(6);
    Heights equipped;
    EXPECT_EQ(Listen({}, equipped.Note()).size(), 4u);
    EXPECT_EQ(equipped.byLine.at(1), equipped.byLine.at(0)) << "the line of the totals";
    EXPECT_EQ(Player(kMy).GetSoul(), 5u);
    EXPECT_EQ(Player(kEnemy).GetSoul(), 4u);
    WaitUntil([] { return Scene()->GetInductionTargets().empty(); }, "the turn-end lesson");
    TapTurnButton();
    ExpectBackHomeWithLiveCards();
}

TEST_F(TutorialBattleTest, ThirdLessonExchangesOnlyTheMiddleCardAndThenPlaysSevenTurns) {
    Replay(3);
    // The exchange area's hint is never cut by the navigator's window: it stands clear of it or wholly behind it.
    const auto hintWholeOrHidden = [](size_t line) {
        const Ref<Object> hint = Find("ChangeArea/Hint");
        if (!hint) return;
        const Object& space = *Find("Navigation");
        const std::optional<Rect> text = WidgetBounds(*hint, space);
        const std::optional<Rect> window = WidgetBounds(*Find("Navigation/NavigationWindow"), space);
        ASSERT_TRUE(text && window);
        const bool apart = text->Right() <= window->x || window->Right() <= text->x || text->Top() <= window->y ||
                           window->Top() <= text->y;
        const bool behind = window->x <= text->x && text->Right() <= window->Right() && window->y <= text->y &&
                            text->Top() <= window->Top();
        EXPECT_TRUE(apart || behind) << "line " << line;
    };
    EXPECT_EQ(
        Listen({{0, "lesson3-rules"}, {4, "lesson3-choose"}, {5, "lesson3-exchange-area"}, {8, "lesson3-middle-card"}},
               hintWholeOrHidden)
            .size(),
        9u);
    Frames(20);
    Snap("lesson3-exchange-guide");
    // The options show above the opening hand, which comes back when they close.
    Tap("ForePanel/OptionButton");
    WaitObject("Option/CloseButton");
    Frames(15);
    Snap("lesson3-options");
    Tap("Option/CloseButton");
    WaitGone("Option/CloseButton");
    WaitUntil(BattleDriver::IsExchanging, "the opening exchange");
    Frames(30);
    const auto middle = Player(kMy).GetHand(1);
    // Another card will not go, and nothing can be agreed before the middle card has gone.
    const Vec3 first = Player(kMy).GetHand(0)->GetPosition();
    Drag(BattleDriver::TouchPoint(first), BattleDriver::TouchPoint({first.x, 0, 5}));
    Frames(30);
    EXPECT_FALSE(CanTap("AgreeButton"));
    battle.Exchange({1});
    EXPECT_EQ(Listen().size(), 3u);
    EXPECT_EQ(Player(kMy).GetHandIndex(middle.Get()), -1);

    // From here on it is an ordinary battle, played by touch.
    BattleBot(battle, 3, BattleBot::Style::kEager).PlayToEnd();
    EXPECT_EQ(Battle().GetTurnCnt(), BattleManager::kGoToResultStateTurn);
    ExpectBackHomeWithLiveCards();
}

TEST_F(TutorialBattleTest, TheBackKeyWaitsForTheNavigatorAndASkipLeavesAtOnceWithoutTheLessonsCards) {
    Replay(2);
    WaitUntil(IsSpeaking, "the navigator");
    Back();
    Frames(5);
    EXPECT_EQ(Scene()->GetSystemMessage(), SystemMessage::kNotUseAndroidBackKey);
    EXPECT_FALSE(Find("Option/SkipButton"));
    Listen();
    Listen();
    Listen();
    WaitForInduction();

    // Between the lines the back key opens the options, from which the lesson is skipped.
    Back();
    Tap("Option/SkipButton");
    Tap("Skip/SkipButton");
    ExpectBackHomeWithLiveCards();
}

}  // namespace
}  // namespace veltrune
