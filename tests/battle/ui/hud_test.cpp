/*
 * Works the battle's heads-up display by touch and by direct calls, then reads the result from
 * scene objects, labels and saved options. Most tests begin with StartAs, which carries a battle
 * past the exchange to the player's move; the two on the online exchange build that view by
 * themselves and steer its countdown through the server and device clocks. Animations and panels
 * take frames to settle, so the waits between a touch and its check are part of each scenario.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "battle/model/charging.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/effect_detail_ui.h"
#include "battle/ui/field_card_detail.h"
#include "battle/ui/preparation_main_ui.h"
#include "data/master_files.h"
#include "data/option_data.h"
#include "engine/base/device_clock.h"
#include "engine/draw/line_breaks.h"
#include "engine/ui/label.h"
#include "framework/server_clock.h"
#include "framework/string_extension.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

class HudTest : public BattleJourney {
protected:
    void StartAs(CardClass myClass, CardClass enemyClass = CardClass::kRud) {
        battle.Start({.myClass = myClass, .enemyClass = enemyClass});
        Snap("exchange");
        battle.Exchange();
        battle.WaitForMove();
    }
    // For objects that stand on the board: their position goes through TouchPoint to become a
    // point to tap. Elements of the flat interface are reached with Tap, TapText or PointOf
    // instead.
    static Vec2 PlaceOf(std::string_view path) { return BattleDriver::TouchPoint(Find(path)->Position()); }
    void TapOnBoard(std::string_view path) { TapAt(PlaceOf(path)); }
    static Ref<BattleClassButton> ClassButton(PlayerCamp camp) {
        return Battle3DUI::GetInstance()->GetClassButton(camp);
    }
    // A card's detail must be open already, as the result of Find is used without a check. The
    // order of the windows matters to callers, which pick them by index.
    static std::vector<Ref<EffectDetailUI>> Windows() {
        return Find("CardDetail")->GetComponent<FieldCardDetail>()->GetEffectDetails();
    }
};

TEST_F(HudTest, CountsADeckEmotesAndMutesTheOpponent) {
    StartAs(CardClass::kSev);
    TapOnBoard("MyDeck/Controller");
    Frames(10);
    EXPECT_EQ(Text("MyDeckNumber/Value"), std::to_string(Player(kMy).GetDeckNumber()));

    TapOnBoard("ClassSymbolPlayer");
    Frames(10);
    Snap("fan");
    Tap("ThanksButton");
    WaitObject("SerifPlayer");
    // Opened directly, because the computer would not say a line of this length on cue.
    Battle3DUI::GetInstance()->OpenTalk(kEnemy, "これは十文字を超える長い台詞です", 2, 1);
    WaitGone("MyTalk");
    Snap("talk");
    WaitGone("SerifPlayer");
    WaitGone("MyDeckNumber");

    TapOnBoard("ClassSymbolEnemy");
    TapText("黙らせる");
    // The button's label flips from muting to unmuting once the tap has taken effect, so the
    // option is read after that.
    WaitText("喋らせる");
    EXPECT_FALSE(OptionData::Instance().IsEnemyEmotion());
    TapAt({0, 0});
    WaitGone("OpponentTalkConfig");
}

TEST_F(HudTest, OnlineAFourthQuickEmoteIsRefusedUntilThePenaltyIsOver) {
    StartAs(CardClass::kSev);
    const Ref<Battle3DUI> hud = Battle3DUI::GetInstance();
    int refusals = 0;
    hud->SetTalkPenaltyCallback([&] { ++refusals; });
    const auto talk = [&](int times) {
        for (int i = 0; i < times; ++i) hud->OpenTalk(kMy, EmotionKind::kHellow);
    };
    talk(5);
    EXPECT_EQ(refusals, 0) << "the computer puts up with anything";

    // The same battle is set up again as one against another user, since the limit on emotes does
    // not apply against the computer.
    Battle().Init(BattleKind::kCasual, kMy, kMy, BattleManager::EnemyType::kUser, 0, SingleDifficult::kEasy);
    // These two have to be forgotten during the 330 frames that follow. If they still counted, the
    // second of the next four would already be the fourth in a row; as it is, three pass and the
    // last is refused once.
    talk(2);
    Frames(11 * 30);
    talk(4);
    EXPECT_EQ(refusals, 1);
    // The penalty is still on after 1170 frames and gone after 1230, which pins its end to within
    // 60 frames.
    Frames(39 * 30);
    EXPECT_TRUE(hud->IsTalkLimit());
    Frames(2 * 30);
    EXPECT_FALSE(hud->IsTalkLimit());
}

TEST_F(HudTest, ClassButtonsShowTheirAbilities) {
    StartAs(CardClass::kGesh, CardClass::kBrum);
    // The roulette is up for as long as the press is held, so everything about it is checked
    // before Release.
    Press(PlaceOf("ClassButtonPlayer"));
    Frames(40);
    Snap("roulette");
    EXPECT_TRUE(Find("BattleUI/Mask") && Find("NextBoard") && Find("TextNor"));
    Release();
    WaitGone("NextBoard");
    EXPECT_FALSE(Find("BattleUI/Mask"));

    ClassButton(kEnemy)->PlayChargeVfx(4);
    Frames(15);
    Snap("charge");
    // Spending three of four points leaves one: Point1 still shows while the others are gone.
    ClassButton(kEnemy)->PlayChargeConsumeVfx(4, 3);
    EXPECT_TRUE(Find("Under/Point1"));
    EXPECT_FALSE(Find("Under/Point2") || Find("Under/Point4"));
    // Each spent point bursts beside itself, from the fourth down, by that point's offset on the opponent's side.
    std::map<std::string, Vec3> points;
    std::vector<Vec3> bursts;
    // The children are a mixture of bursts, recognised by ChargeDown in their names, and points,
    // which are filed by name so that the expected places can be worked out from them.
    for (const Ref<Object>& child : Find("Under")->Children()) {
        if (child->Name().find("ChargeDown") != std::string::npos) {
            bursts.push_back(child->LocalPosition());
        } else {
            points[child->Name()] = child->LocalPosition();
        }
    }
    const Vec3 expected[] = {points["Point4"] + Vec3(2.18F, 0, 0.52F), points["Point3"] + Vec3(1.98F, 0, -0.94F),
                             points["Point2"] + Vec3(1.04F, 0, -1.94F)};
    // Fatal on a mismatch, because the loop below indexes the three expected places by burst.
    ASSERT_EQ(bursts.size(), std::size(expected));
    for (size_t burst = 0; burst < bursts.size(); ++burst)
        EXPECT_LT(glm::distance(bursts[burst], expected[burst]), 1e-4F);

    // A second battle in the same test, after a new login, for the player's own button.
    BattleDriver::LogIn(*this);
    StartAs(CardClass::kLume, CardClass::kLume);
    Place(CardWhere([](const CardMasterValue& card) { return card.IsCharacter() && card.isHighlightCard(); }), 1);
    const Ref<BattleClassButton> button = ClassButton(kMy);
    EXPECT_FALSE(button->GetAvailableEvolution());
    // Evolution is refused just before this call and allowed after it, so the turn count is what
    // held it back.
    button->SetAvailableRevolutionTurnCount(0);
    Press(PlaceOf("ClassButtonPlayer"));
    Frames(15);
    Snap("highlight");
    EXPECT_TRUE(Find("BattleUI/Mask"));
    Release();
    // Counts three evolutions down: the button must allow one at 3, 2 and 1 left, and refuse once
    // the third is used.
    for (int left = 3; left > 0; --left) {
        EXPECT_TRUE(button->GetAvailableEvolution());
        button->DownRestEvolutionNum();
    }
    EXPECT_FALSE(button->GetAvailableEvolution());
}

TEST_F(HudTest, AnEnlargedUnitExplainsItsEffectsAndKeywords) {
    StartAs(CardClass::kSev);
    Place(PlainUnit(), 1);
    const auto stealth = std::make_shared<SupportMasterValue>();
    stealth->_hide = true;
    stealth->_soul = 2;
    // One support with two effects gives a single window of two lines, and the equipment added
    // next gives the second window.
    UnitOn(1)->AddSupport(stealth, kMy, 1, -1, -1, false);
    UnitOn(1)->GetModel().AddEquipment(CardWhere([](const CardMasterValue& card) { return card.IsEquipment(); }),
                                       false);

    battle.TapSlot(1);
    WaitText("付与されている効果");
    ASSERT_EQ(Windows().size(), 2u);
    const Object& granted = Windows()[0]->GetObject();
    EXPECT_EQ(granted.At<Label>("Frame/ScrollView/Detail").Text(), "ステルス\nソウル +2");
    EXPECT_TRUE(Windows()[1]->IsEquip());

    // The second tap finds no room for a fourth window.
    for (int tap = 0; tap < 2; ++tap) {
        // The first tap on the keyword takes the windows from two to three; the second must leave
        // them at three.
        TapAt(PointOf(granted.At("Frame/ScrollView/Detail/KeywordMark")));
        Frames(20);
        ASSERT_EQ(Windows().size(), 3u);
    }
    EXPECT_EQ(Windows()[2]->GetObject().At<Label>("Frame/Title").Text(), "ステルス");
    Snap("detail");
    battle.TapBesideBoard();
    // The counts below start anew, so the windows of the unit have to be gone before a card is
    // opened.
    WaitGone("EffectDetail");
    WaitGone("CardDetailClose");

    // Alone, a glossary entry gets a large window, which then serves for every later one.
    battle.TapCard(0);
    // Tapped again only if the first tap brought up no detail.
    if (!Find("CardDetail")) battle.TapCard(0);
    WaitObject("CardDetail");
    Frames(15);
    for (const char* term : {"無敵", "アピール"})
        EffectDetailUIManager::Instance().OpenEffectDetail(EffectDetailModel::CreateFromTerminology(term));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(Windows()[0]->IsLarge());
    WaitText("アピール");
    Snap("glossary");

    // The window breaks its lines between words, never inside ソウル.
    EffectDetailUIManager::Instance().OpenEffectDetail(EffectDetailModel::CreateFromTerminology("威厳"));
    WaitText("威厳");
    EXPECT_EQ(Windows()[0]->GetObject().At<Label>("Frame/ScrollView/Detail").Text(),
              "どちらかがサポートカードを\n使うたび、数字の分だけ\nソウルが増える。");
    Snap("lines");
}

// An equipment's window is narrower than a card, so it lays the text out anew from the breaks its author wrote.
TEST_F(HudTest, EveryEquipmentsWindowBreaksItsTextAsWrittenByJapaneseRules) {
    StartAs(CardClass::kSev);
    // Read straight from the master documents, so the expected text does not pass through the
    // tables that the window itself uses.
    std::map<uint32_t, std::string> written;
    for (const Json& document : MasterDocuments("card_master")) {
        for (const Json& row : document.value("rows", Json::array()))
            if (row.contains("comment")) written[row.at("card_id")] = row.at("comment");
    }
    int equipments = 0;
    for (const auto& card : CardMaster::Instance().GetValueToList()) {
        if (!card->IsEquipment()) continue;
        ++equipments;
        const Ref<EffectDetailUI> window =
            EffectDetailUI::Create(EffectDetailModel::CreateFromCardId(card->_cardId), EffectDetailUI::Type::Small);
        // The window's text is 13 columns wide.
        EXPECT_EQ(window->GetObject().At<Label>("Frame/ScrollView/Detail").Text(),
                  BreakIntoColumns(StringExtension::ReplaceNewLine(written.at(card->_cardId)), 13))
            << card->_cardId;
        // Destroyed at the end of its pass, so that windows do not pile up in the scene over all
        // the equipment.
        window->DestroySceneObject();
    }
    // Without this the test would also pass if the loop had met no equipment at all.
    EXPECT_GT(equipments, 0);
}

TEST_F(HudTest, ChangesAVolumeGoesBackAndRetires) {
    StartAs(CardClass::kSev);
    Tap("MainUI/OptionButton");
    Tap("Option/SettingButton");
    // The panel must have come to rest before the thumb's position is taken, or the drag would
    // start beside it.
    WaitIdle();
    const Vec2 thumb = PointOf(*Find("BGM/SettingSlider/Slider/Thumb"));
    Drag(thumb, thumb + Vec2(150, 0));
    Snap("settings");
    const float volume = OptionData::Instance().GetBGMVolume();
    EXPECT_GT(volume, OptionData::kDefaultVolume);
    Back();
    Tap("Option/RetireButton");
    WaitIdle();
    Snap("retire");
    // Drops the options held in memory, so the next Instance() has to get the volume from what was
    // saved on leaving the panel.
    OptionData::DelInstance();
    EXPECT_FLOAT_EQ(OptionData::Instance().GetBGMVolume(), volume) << "leaving the panel saves";
    Tap("Retire/YesButton");
    WaitUntil(BattleDriver::IsOver, "the result");
}

TEST_F(HudTest, TheOnlineExchangeEndsByItselfAtZero) {
    const auto clock = QuorvantLocalizeTools::TimeUtils::Instance();
    const auto view = PreparationMainUI::Create(false, false);
    int agreements = 0;
    view->SetAgreeButtonCallback([&] { ++agreements; });
    const uint64_t start = clock->GetNowTime();
    view->ViewMainUI(static_cast<int64_t>(start));
    WaitUntil([&] { return view->IsHandChanging(); }, "the exchange");

    // Of the 60 seconds, 53 have passed, so about 7 remain and the display starts with a 0. The
    // exchange must still be open at this point.
    clock->SetServerTime(start + 53);
    Frames(1);
    EXPECT_TRUE(Text("Time/Value").starts_with('0'));
    EXPECT_TRUE(view->IsHandChanging());
    clock->SetServerTime(start + 61);
    // Thirty frames past the limit, the callback must have run once, not again on each frame.
    Frames(30);
    EXPECT_EQ(Text("Time/Value"), "00");
    EXPECT_EQ(agreements, 1);
}

TEST_F(HudTest, TheOnlineExchangeCountsByTheTimeThatPassedWhateverTheDevicesClockSays) {
    const auto clock = QuorvantLocalizeTools::TimeUtils::Instance();
    const auto view = PreparationMainUI::Create(false, false);
    const uint64_t start = clock->GetNowTime();
    view->ViewMainUI(static_cast<int64_t>(start));
    WaitUntil([&] { return view->IsHandChanging(); }, "the exchange");
    // Undoes the shift in its destructor, so later tests in the same process get an unshifted
    // clock even if this one leaves early by an exception.
    struct ClockBack {
        ~ClockBack() { DeviceClock::ShiftWallClock(0); }
    } clockBack;

    // The player sets the device's clock back an hour, then forward two days.
    for (const int64_t shift : {int64_t{-3600}, int64_t{2 * 86400}}) {
        DeviceClock::ShiftWallClock(shift);
        Frames(1);
        // Compared as text, which orders like the numbers because the values have two digits. The
        // range leaves room for up to two seconds of real time.
        EXPECT_GE(Text("Time/Value"), "58") << shift;
        EXPECT_LE(Text("Time/Value"), "60") << shift;
        EXPECT_TRUE(view->IsHandChanging()) << shift;
    }
    // A server clock set anew may read a moment before the start: the count never shows more than its limit.
    clock->SetServerTime(start - 5);
    Frames(1);
    EXPECT_EQ(Text("Time/Value"), "60");
    EXPECT_EQ(view->GetHandChangeRemainingTime(), 60);
}

TEST_F(HudTest, AFullBoardShowsEachSidesSoul) {
    StartAs(CardClass::kLume, CardClass::kBrum);
    BattleBot bot(battle, 3);
    // Ends at the fourth turn, or sooner if the bot has no further move.
    while (Battle().GetTurnCnt() < 4 && bot.Move()) {
    }
    battle.WaitForMove();
    Snap("board");
    // 105 needs the three-digit layout and 0 the one-digit layout; the two-digit one must be
    // hidden on both sides.
    Battle3DUI::GetInstance()->SetViewPoint(kMy, 105);
    Battle3DUI::GetInstance()->SetViewPoint(kEnemy, 0);
    EXPECT_TRUE(Find("NumberPlayer/3Digit") && Find("NumberEnemy/1Digit"));
    EXPECT_FALSE(Find("NumberPlayer/2Digit") || Find("NumberEnemy/2Digit"));
}

}  // namespace
}  // namespace veltrune
