#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>

#include "battle/model/snapshot/battle_snapshots.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"
#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "engine/audio/sound_source.h"
#include "engine/core/random.h"
#include "engine/draw/capture.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_root.h"
#include "net/user_agent.h"
#include "online/online_multi_client.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "server/player/starting_state.h"
#include "sound/sound_manager.h"
#include "support/battle_driver.h"
#include "support/journey_test.h"
#include "support/relay_peer.h"

namespace veltrune {
namespace {

using namespace shorthands;
using namespace std::chrono_literals;

constexpr int kBattleSeed = 1;
constexpr int kOther = 3;
constexpr int kOtherBuffered = 4;
constexpr char kRefusedText[] = "対戦相手の不正な操作を検出したため、\nバトルを終了しました。";

/// This client plays a casual match against another client that says what it likes: the test speaks for it.
class PeerBattleTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
    }

    /// Matches with the rival, which waits in its room, and brings the battle to the opening exchange. The rival goes
    /// first or second as asked, and both decks hold nothing but a plain unit.
    void Match(bool isRivalFirst) {
        _rival = Server().With([](server::Context& context) { return server::CreateVeteran(context); });
        _peer.emplace(_rival);
        const Json made =
            Server().Post("/battle/matching.php", {{"uuid", _rival.uuid},
                                                   {"kind", static_cast<int>(BattleKind::kCasual)},
                                                   {"deck_no", 1},
                                                   {"version", QvrPlayerSettings::GetApplicationVersion()}});
        ASSERT_EQ(made["state"], 1);
        _roomId = TextAt(made, "room_id");
        ASSERT_FALSE(_peer->Await("lobby").is_null());
        _peer->Send({{"op", "create"}, {"room", _roomId}, {"ttl", 180000}});
        ASSERT_FALSE(_peer->Await("created").is_null());
        Server().Post("/battle/state_update.php", {{"uuid", _rival.uuid}});

        HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus);
        WaitScene("HomeScene");
        Tap("CasualButton");
        WaitScene("CasualBattleScene");
        WaitIdle();
        Tap("DeckMainDeckSelectTableCell0");
        Tap("StartButton");
        WaitUntilInRealTime([this] { return !_peer->Calls().empty(); }, "the client's greeting");
        const uint32_t unit = PlainUnit();
        Server().With([&](server::Context& context) {
            context.db.Run("UPDATE versus_battle SET host_first = ?, seed = ? WHERE room_id = ?", isRivalFirst ? 1 : 0,
                           kBattleSeed, _roomId);
            for (const char* column : {"host_deck", "guest_deck"}) {
                const std::string select = fmt::format("SELECT {} FROM versus_battle WHERE room_id = ?", column);
                Json deck = *ParseJson(context.db.Value<std::string>(select, _roomId).value_or("{}"));
                for (int slot = 1; slot <= SettingMax::kBattleDeckCard; ++slot) deck[fmt::format("id{}", slot)] = unit;
                context.db.Run(fmt::format("UPDATE versus_battle SET {} = ? WHERE room_id = ?", column), DumpJson(deck),
                               _roomId);
            }
        });
        _peer->Call(kOtherBuffered, "MathingHostCallback");
        WaitUntilInRealTime([] { return Scenes::CurrentName() == "BattleScene"; }, "the battle");
        WaitUntilInRealTime(BattleDriver::IsExchanging, "the opening exchange");
    }

    /// The rival's opening exchange: its first card back into the deck, shuffled from `state`.
    void RivalExchanges(const std::optional<std::string>& state = std::nullopt) {
        _peer->Call(kOtherBuffered, "RecieveSendPreparationHandChange",
                    {{"indexList", "0"},
                     {"senderOwnId", _rival.ownId},
                     {"randomState", state.value_or(RandomStateToText(Random::Shared().State()))}});
    }

    /// Both exchanges are done and the battle has begun.
    void Begin() {
        RivalExchanges();
        battle.Exchange();
        WaitUntilInRealTime([] { return BattleDriver::IsWaitingForMove() || Battle().GetTurnCnt() > 0; },
                            "the first turn");
    }

    /// A counted move of the rival's in the running turn.
    void RivalMoves(const std::string& method, Json param = Json::object()) {
        param.update(
            {{"sender_id", _rival.ownId}, {"turn_cnt", Battle().GetTurnCnt()}, {"send_method_cnt", ++_sentCount}});
        _peer->Call(kOtherBuffered, method, param);
    }

    /// A unit that asks for nothing when it comes and waits a turn before it attacks.
    static uint32_t PlainUnit() {
        for (const auto& card : CardMaster::Instance().GetValueToList()) {
            const auto unit = card->IsCharacter() && !card->IsSelectCard() ? card->GetCharacterData() : nullptr;
            if (unit && unit->GetSupportIds().empty() && !unit->_sprint && !card->IsComboCard()) return card->_cardId;
        }
        throw std::logic_error("the card set has no plain unit");
    }

    /// The place in hand of a unit.
    static std::optional<int> UnitInHand(PlayerCamp camp) {
        for (int index = 0; index < PlayerData::kHandMax; ++index) {
            const auto card = Player(camp).GetHand(index);
            if (card && card->IsCharacter()) return index;
        }
        return std::nullopt;
    }

    /// The rival summons a unit of its hand into a slot of its own, which travels as the receiver numbers it: by
    /// default its first.
    void RivalSummons(int fieldIndex = Field::kFieldObjectMax) {
        const auto unit = UnitInHand(kEnemy);
        ASSERT_TRUE(unit) << "the rival holds a unit";
        RivalMoves("RecieveSendSummonEvent", {{"hand_index", *unit},
                                              {"card_id", Player(kEnemy).GetHand(*unit)->GetCardId()},
                                              {"field_index", fieldIndex},
                                              {"selected_index", -1},
                                              {"selected_field_index", -1}});
    }

    /// This client summons a unit of its hand into its first slot, and waits until it stands there.
    void Summon() {
        battle.WaitForMove();
        const auto unit = UnitInHand(kMy);
        ASSERT_TRUE(unit) << "this client holds a unit";
        battle.PlayCard(*unit, 0);
        WaitUntilInRealTime([] { return Side(kMy).IsSummon() && BattleDriver::IsWaitingForMove(); },
                            "the unit on the board");
    }

    void WaitForRivalsTurn() {
        WaitUntilInRealTime([] { return Battle().IsSceneState(BattleManager::SceneState::kReceive); },
                            "the rival's turn");
        _sentCount = 0;
    }

    /// The rival's move was refused: the server has this client's report of it, and the player is told. A rival that
    /// reports claims the win; one that does not holds nobody up.
    void ExpectRefusedAndReported(const std::string& boardBefore = {}, bool isOwnTurnKept = false,
                                  bool doesRivalReport = true) {
        WaitUntilInRealTime([] { return CanTap("CommonPopup/Popup/CloseButton"); }, "the message");
        EXPECT_EQ(Text("CommonPopup/Popup/Label"), kRefusedText);
        if (!boardBefore.empty()) EXPECT_EQ(BattleDriver::Describe(), boardBefore) << "the move changed nothing";
        if (isOwnTurnKept) EXPECT_TRUE(Battle().IsMyTurn()) << "the turn did not pass";
        Frames(30);
        ExpectHandDimmed();
        Snap("refused");
        const Json reports = Server().With([&](server::Context& context) {
            return context.db.Rows("SELECT reporter, offender, reason FROM versus_violation WHERE room_id = ?",
                                   _roomId);
        });
        ASSERT_EQ(reports.size(), 1u);
        _refusal = TextAt(reports[0], "reason");
        EXPECT_EQ(reports[0]["reporter"], DataManager::Instance().GetOwnId());
        EXPECT_EQ(reports[0]["offender"], _rival.ownId);
        Tap("CommonPopup/Popup/CloseButton");
        EXPECT_TRUE(BattleDriver::IsOver());
        // The cheat claims the win; the two reports disagree, so the battle counts for nobody and the wait ends.
        const auto claimWin = [this] {
            return Server().Post(
                "/battle/battle_end.php",
                {{"uuid", _rival.uuid}, {"result", static_cast<int>(BattleResult::kWin)}, {"class_id", 1}});
        };
        if (doesRivalReport) claimWin();
        // Without its word, the battle is settled as soon as the player's client reports.
        WaitUntilInRealTime([] { return CanTap("CommonPopup/Popup/CloseButton"); }, "the verdict", 10);
        EXPECT_EQ(Text("CommonPopup/Popup/Label"), "このバトルは無効試合となりました。\n戦績には記録されません。");
        const Ref<SoundSource> music = SoundManager::GetSoundSource(SoundManager::SoundKind::kBGM);
        EXPECT_EQ(music->GetStatus(), SoundSource::Status::kStop)
            << "a winner's or a loser's music for a battle that counts for nobody: " << music->CueName();
        Frames(30);
        ExpectHandDimmed();
        Snap("no-result");
        Tap("CommonPopup/Popup/CloseButton");
        WaitUntilInRealTime([] { return Scenes::CurrentName() != "BattleScene"; }, "the way out of the battle");
        // A claim that comes later changes nothing.
        if (!doesRivalReport) EXPECT_EQ(NumberAt(claimWin(), "no_result"), 1);
    }

    /// How bright the screen is about the middle of the player's first card in hand.
    static double HandBrightness() {
        const Vec2 middle = PointOf(Player(kMy).GetHand(0)->GetObject());
        const Image screen = TakeScreenshot();
        const int x0 = static_cast<int>((middle.x + UiRoot::kWidth / 2) * screen.width / UiRoot::kWidth);
        const int y0 = static_cast<int>((UiRoot::kHeight / 2 - middle.y) * screen.height / UiRoot::kHeight);
        double sum = 0;
        int count = 0;
        for (int y = std::max(0, y0 - 10); y < std::min(screen.height, y0 + 10); ++y) {
            for (int x = std::max(0, x0 - 10); x < std::min(screen.width, x0 + 10); ++x) {
                const size_t at = (static_cast<size_t>(y) * screen.width + x) * screen.channels;
                sum += screen.pixels[at] + screen.pixels[at + 1] + screen.pixels[at + 2];
                count += 3;
            }
        }
        return count == 0 ? 0 : sum / count;
    }

    /// Under a message that ends the battle, the hand is dimmed with the board, when its brightness before is known.
    void ExpectHandDimmed() const {
        if (_handBrightness) EXPECT_LT(HandBrightness(), *_handBrightness * 0.7) << "the hand is not dimmed";
    }

    /// The client rejoined the room by itself, told the rival, and plays on from the board it had; the rival came back
    /// as well.
    void ExpectBackInTheBattle(std::chrono::steady_clock::time_point cut, const std::string& board) {
        _peer.emplace(_rival);
        ASSERT_FALSE(_peer->Await("lobby").is_null());
        _peer->Send({{"op", "join"}, {"room", _roomId}});
        ASSERT_FALSE(_peer->Await("joined").is_null());
        _peer->Call(kOther, "ReceiveRestart", {{"sender_id", _rival.ownId}, {"turn_cnt", Battle().GetTurnCnt()}});
        WaitUntilInRealTime([] { return Versus().Client() && !Versus().Client()->IsConnectionOut(); },
                            "the way back into the room", 90);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cut).count();
        std::printf("Back in the room %.1f s after the link went\n", seconds);
        EXPECT_EQ(Scenes::CurrentName(), "BattleScene");
        EXPECT_EQ(Find("CommonButtonPopupSmall"), nullptr) << "no time-out";
        bool isAnnounced = false;
        WaitUntilInRealTime(
            [&] {
                for (const Json& call : _peer->Calls()) isAnnounced |= call["method"] == "ReceiveRestart";
                return isAnnounced;
            },
            "the client's word that it is back");
        battle.WaitForMove();
        EXPECT_EQ(BattleDriver::Describe(), board);
        Snap("back");
    }

    server::Identity _rival;
    std::string _roomId;
    std::optional<RelayPeer> _peer;
    int _sentCount = 0;
    /// The reason that the client gave the server for the last refusal.
    std::string _refusal;
    /// The hand's brightness before the move, when the verdict is to be seen dimming it.
    std::optional<double> _handBrightness;
    BattleDriver battle{*this};
};

TEST_F(PeerBattleTest, ARandomStateOfTheRivalsOwnChoosingIsRefused) {
    // The cards offered for the exchange lie under the verdict's panel, so the hand's dimming is seen elsewhere.
    Match(/*isRivalFirst=*/false);
    RandomState chosen = Random::Shared().State();
    chosen.s0 ^= 1;
    battle.Exchange();
    RivalExchanges(RandomStateToText(chosen));
    ExpectRefusedAndReported();
    EXPECT_EQ(Battle().GetTurnCnt(), 0) << "the battle never began";
}

TEST_F(PeerBattleTest, MovesInThePlayersOwnTurnAreRefused) {
    // Each forged move in the first turn of the client's own, once the rival's unit stands on the board.
    const std::pair<std::string, std::function<void()>> forgeries[] = {
        {"the end of the client's turn", [this] { RivalMoves("RecieveSendTurnEnd"); }},
        {"a summon", [this] { RivalSummons(); }},
    };
    for (const auto& [what, forge] : forgeries) {
        SCOPED_TRACE(what);
        Match(/*isRivalFirst=*/false);
        Begin();
        battle.WaitForMove();
        ASSERT_TRUE(Battle().IsMyTurn());
        const std::string board = BattleDriver::Describe();
        _handBrightness = HandBrightness();
        forge();
        ExpectRefusedAndReported(board, /*isOwnTurnKept=*/true);
        WaitScene("HomeScene");
        _sentCount = 0;
    }
}

TEST_F(PeerBattleTest, AttacksThatTheRulesForbidAreRefused) {
    // The rival's unit attacks the client's: first while it is still getting ready, then in the client's turn.
    for (const bool isInClientsTurn : {false, true}) {
        SCOPED_TRACE(isInClientsTurn ? "in the client's turn" : "by a unit not yet ready");
        Match(/*isRivalFirst=*/false);
        Begin();
        Summon();
        battle.EndTurn();
        WaitForRivalsTurn();
        RivalSummons();
        // Its arrival may set off more, such as a draw.
        WaitUntilInRealTime([] { return Side(kEnemy).IsSummon() && !Events().IsEvent(); }, "the rival's unit");
        if (isInClientsTurn) {
            RivalMoves("RecieveSendTurnEnd");
            WaitUntilInRealTime(BattleDriver::IsWaitingForMove, "the client's second turn");
            _sentCount = 0;
        }
        const auto targets = Side(kMy).SelectFieldControllersWhereSummoned();
        ASSERT_FALSE(targets.empty());
        const int target = targets.front()->GetFieldIndex();
        const std::string board = BattleDriver::Describe();
        RivalMoves("RecieveSendAttackEvent",
                   {{"character_field_index", Field::kFieldObjectMax}, {"target_field_index", target}});
        ExpectRefusedAndReported(board);
        WaitScene("HomeScene");
    }
}

/// The client's link closes, as a reset does, and for a moment the server takes no new one.
TEST_F(PeerBattleTest, ALinkThatResetsComesBackIntoTheBattleByItself) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.WaitForMove();
    const std::string board = BattleDriver::Describe();
    Server().Halt();
    const auto reset = std::chrono::steady_clock::now();
    WaitUntilInRealTime([] { return Versus().Client() && Versus().Client()->IsConnectionOut(); },
                        "the reconnection to start", 10);
    WaitUntilInRealTime([&] { return std::chrono::steady_clock::now() - reset > 3s; }, "the server's pause");
    Server().Resume();
    ExpectBackInTheBattle(reset, board);
}

/// The link falls silent, and so does every new one made before the network returns.
TEST_F(PeerBattleTest, ALinkThatFallsSilentComesBackOnceTheNetworkDoes) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.WaitForMove();
    const std::string board = BattleDriver::Describe();
    const auto cut = std::chrono::steady_clock::now();
    WaitUntilInRealTime(
        [&] {
            if (Versus().Client()) Versus().Client()->Sever();
            return std::chrono::steady_clock::now() - cut > 3s;
        },
        "the network's return", 30);
    ExpectBackInTheBattle(cut, board);
}

TEST_F(PeerBattleTest, AFourthCardInOneTurnIsRefusedForWhatItIs) {
    Match(/*isRivalFirst=*/true);
    RivalExchanges();
    battle.Exchange();
    WaitForRivalsTurn();
    for (int played = 0; played < PlayerData::kMaxConsumeCardCount; ++played) {
        RivalSummons(Field::kFieldObjectMax + played);
        WaitUntilInRealTime(
            [played] {
                return Side(kEnemy).SelectFieldControllersWhereSummoned().size() == played + 1u && !Events().IsEvent();
            },
            "the rival's unit");
    }
    ASSERT_TRUE(Side(kEnemy).AvailableSummon()) << "a slot is free for the fourth";
    const std::string board = BattleDriver::Describe();
    RivalSummons(Field::kFieldObjectMax + PlayerData::kMaxConsumeCardCount);
    // The rival never reports the battle: the player is not kept waiting for it.
    ExpectRefusedAndReported(board, /*isOwnTurnKept=*/false, /*doesRivalReport=*/false);
    EXPECT_THAT(_refusal, testing::HasSubstr("a fourth card in one turn"));
}

TEST_F(PeerBattleTest, TheRivalMayEndThePlayersTurnOnlyOnceThePlayerHasBeenAway) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.WaitForMove();
    const uint32_t me = DataManager::Instance().GetOwnId();

    // The player's link resets and comes back: the rival may have found it gone and its time up.
    const std::string board = BattleDriver::Describe();
    Server().Halt();
    const auto reset = std::chrono::steady_clock::now();
    WaitUntilInRealTime([] { return Versus().Client() && Versus().Client()->IsConnectionOut(); },
                        "the reconnection to start", 10);
    WaitUntilInRealTime([&] { return std::chrono::steady_clock::now() - reset > 1s; }, "the server's pause");
    Server().Resume();
    ExpectBackInTheBattle(reset, board);
    RivalMoves("RecieveSendTurnAbort", {{"turn_player", me}});
    WaitForRivalsTurn();
    EXPECT_TRUE(Server().With([&](server::Context& context) {
        return context.db.Rows("SELECT reason FROM versus_violation WHERE room_id = ?", _roomId).empty();
    })) << "nothing was refused";

    // In its next turn the player is there all along, and its time has far to run.
    RivalMoves("RecieveSendTurnEnd");
    battle.WaitForMove();
    ASSERT_TRUE(Battle().IsMyTurn());
    _sentCount = 0;
    RivalMoves("RecieveSendTurnAbort", {{"turn_player", me}});
    ExpectRefusedAndReported(BattleDriver::Describe(), /*isOwnTurnKept=*/true, /*doesRivalReport=*/false);
    EXPECT_THAT(_refusal, testing::HasSubstr("the end of this side's turn"));
}

TEST_F(PeerBattleTest, ATurnThatBeganWhileThePlayerWasAwayMayBeEndedForIt) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.EndTurn();
    WaitForRivalsTurn();
    const uint32_t me = DataManager::Instance().GetOwnId();

    // The rival ends its turn while the player's link is silent: the player's turn begins there without the player.
    const auto cut = std::chrono::steady_clock::now();
    bool isTurnEndSent = false;
    WaitUntilInRealTime(
        [&] {
            if (Versus().Client()) Versus().Client()->Sever();
            if (!isTurnEndSent && Versus().IsConnectionOut()) {
                isTurnEndSent = true;
                RivalMoves("RecieveSendTurnEnd");
            }
            return isTurnEndSent && std::chrono::steady_clock::now() - cut > 3s;
        },
        "the network's return", 30);
    WaitUntilInRealTime([] { return Versus().Client() && !Versus().Client()->IsConnectionOut(); },
                        "the way back into the room", 90);
    battle.WaitForMove();
    ASSERT_TRUE(Battle().IsMyTurn()) << "the turn end was played again";

    // The rival's clock ran on the player's turn from the moment it began there; once it is up, the rival may end it.
    _sentCount = 0;
    RivalMoves("RecieveSendTurnAbort", {{"turn_player", me}});
    WaitForRivalsTurn();
    EXPECT_TRUE(Server().With([&](server::Context& context) {
        return context.db.Rows("SELECT reason FROM versus_violation WHERE room_id = ?", _roomId).empty();
    })) << "nothing was refused";
    EXPECT_FALSE(BattleDriver::IsOver());
}

TEST_F(PeerBattleTest, AReplyThatComesAfterTheServersVerdictLeavesTheVerdictAlone) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.EndTurn();
    WaitForRivalsTurn();

    // The rival's game goes, and the player is told that the battle waits for it, a few seconds at most: the wait
    // runs out after the server has gone.
    constexpr auto kWait = 8s;
    Server().Inject("/battle/interrupt_enemy.php",
                    server::Fault::Payload({{"limit_count", std::chrono::seconds(kWait).count()}}));
    _peer.reset();
    const auto left = std::chrono::steady_clock::now();
    WaitUntilInRealTime(
        [] { return BattleSceneManager::Current()->GetSystemMessage() == SystemMessage::kDisconnectEnemy; },
        "the message that the rival is away");

    // The server starts again without the room, and its first answer after the restart is late: the player retries
    // once the wait for the rival has run out and its question is on its way too.
    RestartServer();
    Server().Inject("/battle/restart_check.php", server::Fault::Raw("", 408));
    Server().Inject("/battle/enemy_restart_check.php",
                    server::Fault::Payload({{"enemy_restart", "0"}, {"limit_count", 30}}));
    WaitUntilInRealTime(
        [&] {
            return CanTap("CommonButtonPopup/Popup/AddButton") && std::chrono::steady_clock::now() - left > kWait + 2s;
        },
        "the late answer", 60);
    ExpectErrors("");
    Tap("CommonButtonPopup/Popup/AddButton");

    WaitUntilInRealTime([] { return CanTap("NogamePopup/Popup/CloseButton"); }, "the verdict");
    WaitUntilInRealTime(
        [this] { return std::ranges::count(Server().TakeSpoiled(), "/battle/enemy_restart_check.php") > 0; },
        "the question about the rival");
    FinishRequests();
    WaitIdle();
    Snap("verdict-after-late-reply");
    EXPECT_EQ(BattleSceneManager::Current()->GetSystemMessage(), SystemMessage::kNone)
        << "nothing is said over the verdict";
    Tap("NogamePopup/Popup/CloseButton");
    WaitScene("HomeScene");
}

TEST_F(PeerBattleTest, AWinByThePlayersAbsenceIsRefusedWhileThePlayerIsThere) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.WaitForMove();
    _peer->Call(kOtherBuffered, "ReceiveRestartLimitOver",
                {{"sender_id", _rival.ownId}, {"turn_cnt", Battle().GetTurnCnt()}});
    ExpectRefusedAndReported(BattleDriver::Describe(), /*isOwnTurnKept=*/true, /*doesRivalReport=*/false);
    EXPECT_THAT(_refusal, testing::HasSubstr("absence"));
}

TEST_F(PeerBattleTest, AWinByThePlayersAbsenceIsRefusedInTheTurnAfterOneThatWasEndedForThePlayer) {
    Match(/*isRivalFirst=*/false);
    Begin();
    battle.WaitForMove();
    const uint32_t me = DataManager::Instance().GetOwnId();

    // The player's link falls silent in its own turn, and the rival, finding it gone, ends that turn for it; the
    // player hears of it only on its way back.
    const auto cut = std::chrono::steady_clock::now();
    bool isAbortSent = false;
    WaitUntilInRealTime(
        [&] {
            if (Versus().Client()) Versus().Client()->Sever();
            if (!isAbortSent && Versus().IsConnectionOut()) {
                isAbortSent = true;
                RivalMoves("RecieveSendTurnAbort", {{"turn_player", me}});
            }
            return isAbortSent && std::chrono::steady_clock::now() - cut > 3s;
        },
        "the network's return", 30);
    WaitUntilInRealTime([] { return Versus().Client() && !Versus().Client()->IsConnectionOut(); },
                        "the way back into the room", 90);
    WaitForRivalsTurn();

    // The rival's turn began with the player back: there is no absence in it to win by.
    _peer->Call(kOtherBuffered, "ReceiveRestartLimitOver",
                {{"sender_id", _rival.ownId}, {"turn_cnt", Battle().GetTurnCnt()}});
    ExpectRefusedAndReported(BattleDriver::Describe(), /*isOwnTurnKept=*/false, /*doesRivalReport=*/false);
    EXPECT_THAT(_refusal, testing::HasSubstr("absence"));
}

}  // namespace
}  // namespace veltrune
