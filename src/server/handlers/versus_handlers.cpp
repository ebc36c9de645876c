#include <algorithm>

#include "engine/base/log.h"
#include "server/dice.h"
#include "server/player/battle_results.h"
#include "server/player/decks.h"
#include "server/player/events.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "server/player/versus_battles.h"
#include "server/room_relay.h"
#include "server/rooms/private_rooms.h"

namespace veltrune::server {

const Schema kVersusSchema{
    "CREATE TABLE IF NOT EXISTS versus_battle (room_id TEXT PRIMARY KEY, kind INTEGER NOT NULL, event_id INTEGER "
    "NOT NULL, version TEXT NOT NULL, host_own_id INTEGER NOT NULL, guest_own_id INTEGER NOT NULL, host_deck TEXT "
    "NOT NULL, guest_deck TEXT NOT NULL, state INTEGER NOT NULL, seed INTEGER NOT NULL, host_first INTEGER NOT NULL, "
    "host_result INTEGER NOT NULL, guest_result INTEGER NOT NULL, host_interrupt INTEGER NOT NULL, guest_interrupt "
    "INTEGER NOT NULL, made INTEGER NOT NULL);"
    // Searches that nobody joins stay up to ten minutes: every look-up that a search makes goes by an index.
    "CREATE INDEX IF NOT EXISTS versus_battle_host ON versus_battle (host_own_id, state);"
    "CREATE INDEX IF NOT EXISTS versus_battle_waiting ON versus_battle (kind, event_id, version, state, made);"
    "CREATE INDEX IF NOT EXISTS versus_battle_made ON versus_battle (made);"};

/// What each player of a battle did: when it reached the battle (in its room, with the matching data), what it
/// reported and when, whether its side has been settled, and the reply of a settlement made on the other one's call.
const Schema kVersusSideSchema{
    "CREATE TABLE IF NOT EXISTS versus_side (room_id TEXT NOT NULL, own_id INTEGER NOT NULL, reached INTEGER NOT NULL "
    "DEFAULT 0, claim INTEGER NOT NULL DEFAULT 0, claimed INTEGER NOT NULL DEFAULT 0, settled INTEGER NOT NULL "
    "DEFAULT 0, reply TEXT NOT NULL DEFAULT '', PRIMARY KEY (room_id, own_id));"
    "CREATE INDEX IF NOT EXISTS versus_side_player ON versus_side (own_id);"};
/// A move that a player's client refused from its opponent, as that client told it.
const Schema kViolationSchema{
    "CREATE TABLE IF NOT EXISTS versus_violation (room_id TEXT NOT NULL, reporter INTEGER NOT NULL, offender INTEGER "
    "NOT NULL, reason TEXT NOT NULL, made INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS versus_violation_room ON versus_violation (room_id, reporter, made);"
    "CREATE INDEX IF NOT EXISTS versus_violation_made ON versus_violation (made);"};

namespace {

constexpr int64_t kSearchTime = 180;
/// A game version, as the relay takes it: kept with each search, which the next search compares.
constexpr size_t kMostVersionLength = 64;
/// How long a report waits for the other player's, while that one may still report.
constexpr int64_t kClaimWaitSeconds = 90;
/// How often a client that waits for the other report asks again.
constexpr int64_t kClaimPollSeconds = 1;
/// Finished battles are kept a while for players who come back to them, then forgotten; so is any battle left
/// untouched for a day.
constexpr int64_t kKeepFinishedSeconds = 600;
constexpr int64_t kKeepAnySeconds = 86'400;
/// Enough for any reason that the client gives.
constexpr size_t kReasonMax = 200;
/// Reports are kept this long for whoever looks into a player, then forgotten.
constexpr int64_t kKeepViolationSeconds = 30 * 86'400;
constexpr char kEventClosedText[] = "イベントの開催期間が終了しました";

VersusBattle FromRow(const Json& row) {
    VersusBattle battle;
    battle.roomId = row["room_id"];
    battle.kind = row["kind"];
    battle.eventId = row["event_id"];
    battle.version = row["version"];
    battle.hostOwnId = row["host_own_id"];
    battle.guestOwnId = row["guest_own_id"];
    battle.hostDeck = row["host_deck"];
    battle.guestDeck = row["guest_deck"];
    battle.state = row["state"];
    battle.seed = row["seed"];
    battle.isHostFirst = row["host_first"].get<int64_t>() != 0;
    battle.hostResult = row["host_result"];
    battle.guestResult = row["guest_result"];
    battle.hostInterrupt = row["host_interrupt"];
    battle.guestInterrupt = row["guest_interrupt"];
    return battle;
}

void Save(Database& db, const VersusBattle& battle, int64_t now) {
    db.Run("REPLACE INTO versus_battle VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", battle.roomId,
           battle.kind, battle.eventId, battle.version, battle.hostOwnId, battle.guestOwnId, battle.hostDeck,
           battle.guestDeck, battle.state, battle.seed, battle.isHostFirst ? 1 : 0, battle.hostResult,
           battle.guestResult, battle.hostInterrupt, battle.guestInterrupt, now);
}

void SetRoomId(Player& player, const std::string& roomId) { player.Set(kUserBattle, {}, {{"room_id", roomId}}); }

std::string NewRoomId(Dice& dice) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int digit = 0; digit < 20; ++digit) id += kDigits[dice.Roll(16)];
    return id;
}

RoomRelay& Relay(Call& call) { return call.server.Service<RoomRelay>(); }

int64_t& ResultOf(VersusBattle& battle, uint32_t ownId) {
    return ownId == battle.hostOwnId ? battle.hostResult : battle.guestResult;
}

int64_t& InterruptOf(VersusBattle& battle, uint32_t ownId) {
    return ownId == battle.hostOwnId ? battle.hostInterrupt : battle.guestInterrupt;
}

struct Side {
    int64_t reached = 0;
    int64_t claim = 0;
    int64_t claimed = 0;
    bool isSettled = false;
    std::string reply;
};

Side LoadSide(Database& db, const std::string& roomId, uint32_t ownId) {
    const std::optional<Json> row =
        db.Row("SELECT * FROM versus_side WHERE room_id = ? AND own_id = ?", roomId, static_cast<int64_t>(ownId));
    if (!row) return {};
    return {(*row)["reached"], (*row)["claim"], (*row)["claimed"], (*row)["settled"].get<int64_t>() != 0,
            (*row)["reply"]};
}

void SaveSide(Database& db, const std::string& roomId, uint32_t ownId, const Side& side) {
    db.Run("REPLACE INTO versus_side VALUES (?, ?, ?, ?, ?, ?, ?)", roomId, static_cast<int64_t>(ownId), side.reached,
           side.claim, side.claimed, side.isSettled ? 1 : 0, side.reply);
}

void ForgetOldBattles(Call& call) {
    // What is forgotten is older than a finished battle is kept, so the index of the times finds it.
    static_assert(kKeepFinishedSeconds < kKeepAnySeconds);
    static constexpr char kOld[] = "made < ? AND (state IN (?, ?) OR made < ?)";
    const int64_t finished = call.steadyNow - kKeepFinishedSeconds, any = call.steadyNow - kKeepAnySeconds;
    call.db.Run(
        std::string("DELETE FROM versus_side WHERE room_id IN (SELECT room_id FROM versus_battle WHERE ") + kOld + ")",
        finished, VersusBattle::kOver, VersusBattle::kCancelled, any);
    call.db.Run(std::string("DELETE FROM versus_battle WHERE ") + kOld, finished, VersusBattle::kOver,
                VersusBattle::kCancelled, any);
}

/// Seconds left to a player who dropped out; never below 0.
int64_t LimitCount(const VersusBattle& battle, uint32_t ownId, int64_t now) {
    const int64_t since = ownId == battle.hostOwnId ? battle.hostInterrupt : battle.guestInterrupt;
    if (since == 0) return kRestartLimitSeconds;
    return std::max<int64_t>(0, kRestartLimitSeconds - (now - since));
}

VersusBattle RequireBattle(Player& player) {
    std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    Require(battle && battle->IsPlayer(player.ownId), "not in a battle");
    return *battle;
}

/// A player matched into a waiting room who never came into it, and now goes: the one who waits there is free for
/// the next player again, instead of waiting for someone who will not come.
void ReleaseUnenteredMatch(Call& call, Player& player) {
    std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    if (!battle || battle->state != VersusBattle::kMatched || battle->guestOwnId != player.ownId) return;
    if (battle->kind == static_cast<int64_t>(BattleKind::kFriend)) return;
    if (battle->hostResult != 0 || battle->guestResult != 0) return;
    RoomRelay& relay = Relay(call);
    if (relay.IsMember(battle->roomId, player.ownId) || !relay.IsMember(battle->roomId, battle->hostOwnId)) return;
    battle->guestOwnId = 0;
    battle->guestDeck.clear();
    battle->state = VersusBattle::kSearchable;
    Save(call.db, *battle, call.steadyNow);
}

BattleResult Opposite(int64_t result) {
    switch (static_cast<BattleResult>(result)) {
        case BattleResult::kWin: return BattleResult::kLose;
        case BattleResult::kLose: return BattleResult::kWin;
        default: return BattleResult::kDraw;
    }
}

// Matching

Json Matching(Call& call) {
    Player player(call);
    const auto kind = static_cast<BattleKind>(call.Int("kind"));
    Require(kind == BattleKind::kCasual || kind == BattleKind::kRank || kind == BattleKind::kEvent, "not a matching");
    const std::string version = call.Text("version", kMostVersionLength);
    int64_t eventId = 0;
    std::string deck;
    if (kind == BattleKind::kEvent) {
        eventId = call.Int("event_id");
        if (!OpenEvent(player, eventId)) return {{"not_join", kEventClosedText}};
        deck = VersusDeck(player, Row(EventDeck(player, eventId, call.Int("deck_no"))));
    } else {
        deck = VersusDeck(player, RequireBattleDeck(player, call.Int("deck_no")));
    }

    ForgetOldBattles(call);
    // A room that this player still waits in is given up, and so is one that it was matched into but never entered.
    ReleaseUnenteredMatch(call, player);
    // A player searches once at a time: its searches that nobody came into, given up or not, are forgotten at once, so
    // that searching over and over leaves no trail for every search to read.
    for (const Json& given : call.db.Rows(
             "SELECT room_id FROM versus_battle WHERE host_own_id = ? AND state IN (?, ?, ?) AND guest_own_id = 0",
             player.ownId, VersusBattle::kMade, VersusBattle::kSearchable, VersusBattle::kCancelled)) {
        const std::string roomId = TextAt(given, "room_id");
        // Its sides with it: nothing finds them but through their battle.
        call.db.Run("DELETE FROM versus_side WHERE room_id = ?", roomId);
        call.db.Run("DELETE FROM versus_battle WHERE room_id = ?", roomId);
        call.db.AfterCommit([&relay = Relay(call), roomId, ownId = player.ownId] { relay.Remove(roomId, ownId); });
    }
    const std::optional<Json> waiting = call.db.Row(
        "SELECT * FROM versus_battle WHERE state IN (?, ?) AND kind = ? AND event_id = ? AND version = ? AND "
        "host_own_id != ? AND made >= ? ORDER BY made LIMIT 1",
        VersusBattle::kMade, VersusBattle::kSearchable, static_cast<int64_t>(kind), eventId, version, player.ownId,
        call.steadyNow - kSearchTime);
    int64_t state = 1;
    std::string roomId;
    if (waiting) {
        VersusBattle battle = FromRow(*waiting);
        battle = StartVersusBattle(call, battle.roomId, kind, battle.hostOwnId, battle.hostDeck, player.ownId, deck);
        state = 3;
        roomId = battle.roomId;
    } else {
        VersusBattle battle;
        battle.roomId = roomId = NewRoomId(call.server.Service<Dice>());
        battle.kind = static_cast<int64_t>(kind);
        battle.eventId = eventId;
        battle.version = version;
        battle.hostOwnId = player.ownId;
        battle.hostDeck = deck;
        Save(call.db, battle, call.steadyNow);
        call.db.AfterCommit([&relay = Relay(call), roomId, ownId = player.ownId] { relay.Admit(roomId, ownId); });
        SetRoomId(player, roomId);
    }
    return {{"state", state},
            {"room_id", roomId},
            {"user_battle", player.Payload(kUserBattle)},
            {"user_data", player.Payload(kUserData)}};
}

/// The creator's room is up. A player who comes before that is matched too: the relay holds its join until the
/// room has been made, or else two who come together would each wait in a room of their own.
Json StateUpdate(Call& call) {
    Player player(call);
    call.db.Run("UPDATE versus_battle SET state = ?, made = ? WHERE room_id = ? AND host_own_id = ? AND state = ?",
                VersusBattle::kSearchable, call.steadyNow, player.Get(kUserBattle).Text("room_id"), player.ownId,
                VersusBattle::kMade);
    return {};
}

Json Cancel(Call& call) {
    Player player(call);
    ReleaseUnenteredMatch(call, player);
    std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    // One's own search, or a match that the other one never came into the room of.
    const bool isCancellable =
        battle && ((battle->state < VersusBattle::kMatched && battle->hostOwnId == player.ownId) ||
                   (battle->state == VersusBattle::kMatched && battle->hostResult == 0 && battle->guestResult == 0 &&
                    !Relay(call).IsMember(battle->roomId, battle->OpponentOf(player.ownId))));
    if (isCancellable) {
        battle->state = VersusBattle::kCancelled;
        Save(call.db, *battle, call.steadyNow);
    }
    SetRoomId(player, "");
    return {{"user_battle", player.Payload(kUserBattle)}};
}

Json MatchingDataFor(Call& call, const VersusBattle& battle, uint32_t ownId) {
    Player me(call, ownId);
    Player enemy(call, battle.OpponentOf(ownId));
    const bool isHost = ownId == battle.hostOwnId;
    const std::string& myDeck = isHost ? battle.hostDeck : battle.guestDeck;
    const std::string& enemyDeck = isHost ? battle.guestDeck : battle.hostDeck;
    const auto skinOf = [](Player& player, const std::string& deck) {
        return player.Get(kUserClass, NumberAt<int64_t>(ParseJson(deck).value_or(Json()), "class")).Int("skin_id");
    };
    const auto enemyVictory = enemy.Find(kUserVictory, battle.kind);
    return {{"first_flg", battle.isHostFirst == isHost ? 1 : 0},
            {"my_deck_data", myDeck},
            {"enemy_deck_data", enemyDeck},
            {"my_skin_id", skinOf(me, myDeck)},
            {"enemy_skin_id", skinOf(enemy, enemyDeck)},
            {"enemy_name", enemy.Get(kUserData).Text("name")},
            {"enemy_rank_id", enemy.Get(kUserRank).Int("rank_id")},
            {"enemy_victory_num", enemyVictory ? enemyVictory->Int("win_cnt") : 0},
            {"random_seed", battle.seed}};
}

Json GetMatchingData(Call& call) {
    Player player(call);
    const VersusBattle battle = RequireBattle(player);
    Require(battle.state == VersusBattle::kMatched, "the battle has not been matched");
    // Fetched from inside the battle's room, once both have met there: this player has come to the battle.
    if (Relay(call).IsMember(battle.roomId, player.ownId)) {
        Side side = LoadSide(call.db, battle.roomId, player.ownId);
        if (side.reached == 0) {
            side.reached = call.steadyNow;
            SaveSide(call.db, battle.roomId, player.ownId, side);
        }
    }
    return MatchingDataFor(call, battle, player.ownId);
}

Json GetWatchingData(Call& call) {
    Player player(call);
    const auto watched = static_cast<uint32_t>(call.Int("watching_own_id"));
    const std::optional<VersusBattle> battle =
        FindVersusBattle(call.db, Player(call, watched).Get(kUserBattle).Text("room_id"));
    Require(battle && battle->IsPlayer(watched) && battle->state == VersusBattle::kMatched, "no battle to watch");
    Require(IsPrivateRoomMember(call.db, battle->roomId, player.ownId), "not a watcher of the room");
    Json reply = MatchingDataFor(call, *battle, watched);
    reply["my_name"] = Player(call, watched).Get(kUserData).Text("name");
    return reply;
}

// Ranks

const Row* RankRow(const Player& player, int64_t rankId) {
    return player.Master("rank_master").Find("rank_id", rankId);
}

/// The gain of a ranked battle, by how the opponent's rank compares.
int64_t RankGain(const Row& mine, int64_t enemyRankId, bool isWin) {
    const int64_t rankId = mine.Int("rank_id");
    const char* side = enemyRankId < rankId ? "_down" : enemyRankId > rankId ? "_up" : "";
    return mine.Int(std::string(isWin ? "win_exp" : "lose_exp") + side);
}

/// Moves the player's rank as the result screen will show it.
void RecordRank(Player& player, BattleResult result, int64_t enemyRankId) {
    const Row before = player.Get(kUserRank);
    const Row* rank = RankRow(player, before.Int("rank_id"));
    Require(rank != nullptr, "the player's rank is unknown");
    int64_t rankId = rank->Int("rank_id");
    int64_t exp = before.Int("exp");
    int64_t wins = before.Int("promotion_win_cnt");
    int64_t losses = before.Int("promotion_lose_cnt");
    const bool isWin = result == BattleResult::kWin;
    const auto enter = [&](const Row& next, int64_t points) {
        rankId = next.Int("rank_id");
        exp = points;
        wins = losses = 0;
    };

    if (rank->Int("promotion_battle_max") > 0) {
        // A series: wins and losses count, the points do not move.
        const int64_t needed = rank->Int("promotion_win_cnt");
        const int64_t allowed = rank->Int("promotion_battle_max") - needed;
        isWin ? ++wins : ++losses;
        const Row* next = RankRow(player, rankId + 1);
        const Row* down = RankRow(player, rank->Int("down_rank_id"));
        if (isWin && wins >= needed && next) {
            enter(*next, next->Int("total_exp"));
        } else if (!isWin && losses >= allowed && down) {
            const bool downHasSeries = down->Int("promotion_battle_max") > 0;
            enter(*down, down->Int("total_exp") + (downHasSeries ? 0 : down->Int("need_exp") - down->Int("win_exp")));
        } else if (wins >= needed || losses >= allowed) {
            wins = losses = 0;
        }
    } else {
        exp = std::max<int64_t>(0, exp + RankGain(*rank, enemyRankId, isWin));
        const Row* next = RankRow(player, rankId + 1);
        if (next && exp >= next->Int("total_exp")) {
            const bool hasSeries = next->Int("promotion_battle_max") > 0;
            const Row* after = RankRow(player, rankId + 2);
            int64_t points = exp;
            if (hasSeries) points = next->Int("total_exp");
            if (after) points = std::min(points, after->Int("total_exp") - 1);
            enter(*next, points);
        } else if (exp < rank->Int("total_exp")) {
            const Row* down = RankRow(player, rank->Int("down_rank_id"));
            if (down) {
                enter(*down, std::clamp(exp, down->Int("total_exp"), rank->Int("total_exp") - 1));
            } else {
                exp = rank->Int("total_exp");
            }
        } else if (!next) {
            exp = std::min(exp, rank->Int("total_exp") + rank->Int("need_exp"));
        }
    }
    player.Set(kUserRank, {},
               {{"rank_id", rankId},
                {"latest_rank_id", std::max(rankId, before.Int("latest_rank_id"))},
                {"exp", exp},
                {"promotion_win_cnt", wins},
                {"promotion_lose_cnt", losses}});
}

int64_t CurrentSeason(const Player& player) {
    for (const Row& season : player.Master("season_master").Rows()) {
        if (season.IsOpen(player.call.now)) return season.Int("season_no");
    }
    return 0;
}

/// Counts a ranked battle in the season, and gives the reward of a milestone that a win reaches.
void RecordSeason(Player& player, BattleResult result, RewardGrant& grant) {
    const int64_t seasonNo = CurrentSeason(player);
    if (seasonNo == 0) return;
    const Row before = player.Get(kUserSeason, seasonNo);
    const char* column = result == BattleResult::kWin    ? "total_win_cnt"
                         : result == BattleResult::kDraw ? "total_draw_cnt"
                                                         : "total_lose_cnt";
    const int64_t wins = before.Int("total_win_cnt") + (result == BattleResult::kWin ? 1 : 0);
    int64_t level = before.Int("level");
    for (const Row& reward : player.Master("season_reward_master").Rows()) {
        if (reward.Int("season_no") != seasonNo || reward.Int("total_win_cnt") > wins) continue;
        if (reward.Int("level") > level) {
            level = reward.Int("level");
            if (result == BattleResult::kWin && reward.Int("total_win_cnt") == wins) grant.Give(reward.Text("reward"));
        }
    }
    player.Set(kUserSeason, seasonNo, {{column, before.Int(column) + 1}, {"level", level}});
}

void RecordStreak(Player& player, BattleKind kind, BattleResult result) {
    const auto key = static_cast<int64_t>(kind);
    const Row before = player.Get(kUserVictory, key);
    const int64_t streak = result == BattleResult::kWin ? before.Int("win_cnt") + 1 : 0;
    player.Set(kUserVictory, key,
               {{"win_cnt", streak}, {"best_win_cnt", std::max(streak, before.Int("best_win_cnt"))}});
    if (result == BattleResult::kWin) player.Add(kUserTotalVictory, key, "win_cnt", 1);
}

/// The rows of a reply to the end of a battle, as they stand.
void WriteBattleRows(Player& player, Json& reply) {
    reply["user_battle"] = player.Payload(kUserBattle);
    reply["user_season"] = player.Payload(kUserSeason);
    reply["user_rank"] = player.Payload(kUserRank);
    reply["user_victory"] = player.Payload(kUserVictory);
    reply["user_event"] = player.Payload(kUserEvent);
    reply["user_total_victory"] = player.Payload(kUserTotalVictory);
    if (!reply.contains("user_class")) reply["user_class"] = player.Payload(kUserClass);
    if (!reply.contains("class_exp")) reply["class_exp"] = 0;
}

/// Marks the player's side settled; the battle is over once both sides are.
void CloseSide(Call& call, Player& player, VersusBattle& battle) {
    Side side = LoadSide(call.db, battle.roomId, player.ownId);
    side.isSettled = true;
    SaveSide(call.db, battle.roomId, player.ownId, side);
    if (LoadSide(call.db, battle.roomId, battle.OpponentOf(player.ownId)).isSettled) battle.state = VersusBattle::kOver;
    Save(call.db, battle, call.steadyNow);
    SetRoomId(player, "");
}

/// Everything a finished battle changes for one of its players, and the rows of the reply.
Json Settle(Call& call, Player& player, VersusBattle& battle, BattleResult result, CardClass cardClass) {
    const auto kind = static_cast<BattleKind>(battle.kind);
    Json reply = Json::object();
    RewardGrant grant(player);
    const int64_t previousRank = player.Get(kUserRank).Int("rank_id");
    if (kind == BattleKind::kRank) {
        RecordRank(player, result, Player(call, battle.OpponentOf(player.ownId)).Get(kUserRank).Int("rank_id"));
        RecordSeason(player, result, grant);
    }
    if (kind == BattleKind::kCasual || kind == BattleKind::kRank) RecordStreak(player, kind, result);
    if (kind == BattleKind::kEvent) RecordEventBattle(player, battle.eventId, result, grant, reply);
    if (kind == BattleKind::kFriend) SettlePrivateBattle(call, player.ownId, result);
    RecordBattle(player, {kind, result, cardClass}, reply);

    ResultOf(battle, player.ownId) = static_cast<int64_t>(result);
    CloseSide(call, player, battle);

    grant.WriteTo(reply, "reward_over");
    const int64_t rankId = player.Get(kUserRank).Int("rank_id");
    if (rankId != previousRank) reply["after_rank_id"] = rankId;
    reply["result"] = static_cast<int>(result);
    WriteBattleRows(player, reply);
    return reply;
}

/// A battle that counts for nobody: nothing is recorded, and the reply says so.
Json SettleAsNoResult(Call& call, Player& player, VersusBattle& battle) {
    CloseSide(call, player, battle);
    Json reply{{"result", static_cast<int>(BattleResult::kNone)}, {"no_result", 1}};
    WriteBattleRows(player, reply);
    return reply;
}

CardClass DeckClassOf(const VersusBattle& battle, uint32_t ownId) {
    const Json deck = ParseJson(ownId == battle.hostOwnId ? battle.hostDeck : battle.guestDeck).value_or(Json());
    return static_cast<CardClass>(std::clamp<int64_t>(NumberAt<int64_t>(deck, "class"), 1, 5));
}

/// Settles the other side, whose client is waiting for it, and keeps the reply for that client's next call.
void SettleOther(Call& call, VersusBattle& battle, uint32_t ownId, std::optional<BattleResult> result) {
    Player other(call, ownId);
    const Json reply = result ? Settle(call, other, battle, *result, DeckClassOf(battle, ownId))
                              : SettleAsNoResult(call, other, battle);
    Side side = LoadSide(call.db, battle.roomId, ownId);
    side.reply = DumpJson(reply);
    SaveSide(call.db, battle.roomId, ownId, side);
}

/// Whether a player who has not reported may still do so: in the room, or away within the limit of its return.
bool MayStillReport(Call& call, VersusBattle& battle, uint32_t ownId) {
    if (Relay(call).IsMember(battle.roomId, ownId)) return true;
    if (InterruptOf(battle, ownId) == 0) {
        // The server learns only now that it is gone: its time to come back runs from here.
        InterruptOf(battle, ownId) = call.steadyNow;
        Save(call.db, battle, call.steadyNow);
    }
    return LimitCount(battle, ownId, call.steadyNow) > 0 && Relay(call).HasRoom(battle.roomId);
}

/// Whether either player of the battle that began at `since` has reported a move of the other's that it refused. A
/// private room keeps its id from one battle to the next, so earlier battles' reports are left out.
bool IsAnyMoveRefused(Database& db, const std::string& roomId, int64_t since) {
    return db.Value<int64_t>("SELECT COUNT(*) FROM versus_violation WHERE room_id = ? AND made >= ?", roomId, since)
               .value_or(0) > 0;
}

// Results

/// A battle is settled once, from both reports: when they agree each gets its own, when they differ nobody wins.
/// A report waits for the other while that player may still send it; a battle that one of them never came to
/// counts for nobody.
Json BattleEnd(Call& call) {
    Player player(call);
    // Settled on the other one's report while this client waited: the reply made then.
    if (const std::optional<Json> kept = call.db.Row(
            "SELECT room_id, reply FROM versus_side WHERE own_id = ? AND settled = 1 AND reply != '' LIMIT 1",
            static_cast<int64_t>(player.ownId))) {
        call.db.Run("UPDATE versus_side SET reply = '' WHERE room_id = ? AND own_id = ?", (*kept)["room_id"],
                    static_cast<int64_t>(player.ownId));
        return ParseJson((*kept)["reply"].get<std::string>()).value_or(Json());
    }
    VersusBattle battle = RequireBattle(player);
    Require(battle.state == VersusBattle::kMatched || battle.state == VersusBattle::kOver,
            "the battle has not been matched");
    const auto claimed = static_cast<BattleResult>(call.Int("result", 0, 3));
    const auto cardClass = static_cast<CardClass>(call.Int("class_id", 1, 5));
    const uint32_t otherId = battle.OpponentOf(player.ownId);
    Side mine = LoadSide(call.db, battle.roomId, player.ownId);
    const Side other = LoadSide(call.db, battle.roomId, otherId);
    Require(!mine.isSettled, "the battle has been settled for this player");
    Require(claimed != BattleResult::kNone, "no result");
    if (mine.claim == 0) {
        mine.claim = static_cast<int64_t>(claimed);
        mine.claimed = call.steadyNow;
        SaveSide(call.db, battle.roomId, player.ownId, mine);
    }
    const auto claim = static_cast<BattleResult>(mine.claim);

    if (other.isSettled) {
        // The other side has been settled without this one: its outcome stands.
        const int64_t theirs = ResultOf(battle, otherId);
        return theirs == 0 ? SettleAsNoResult(call, player, battle)
                           : Settle(call, player, battle, Opposite(theirs), cardClass);
    }
    const auto noResult = [&](const char* why) {
        Log::Warning("Battle {} between {} and {} counts for nobody: {}", battle.roomId, player.ownId, otherId, why);
        SettleOther(call, battle, otherId, std::nullopt);
        return SettleAsNoResult(call, player, battle);
    };
    if (mine.reached == 0 || other.reached == 0) return noResult("one of them never came to it");
    // A battle in which a move was refused counts for nobody whatever either side says: the one who made the move
    // need not be waited for, and may never report.
    if (IsAnyMoveRefused(call.db, battle.roomId, std::min(mine.reached, other.reached))) {
        return noResult("a refused move was reported");
    }
    if (other.claim != 0) {
        if (Opposite(other.claim) != claim) return noResult("their reports differ");
        SettleOther(call, battle, otherId, static_cast<BattleResult>(other.claim));
        return Settle(call, player, battle, claim, cardClass);
    }
    if (MayStillReport(call, battle, otherId)) {
        if (call.steadyNow - mine.claimed >= kClaimWaitSeconds) return noResult("the other one never reported");
        return {{"settle_wait", kClaimPollSeconds}};
    }
    // The other one has gone for good; when it comes back, it gets the opposite.
    return Settle(call, player, battle, claim, cardClass);
}

/// The player gave the battle up by staying away: a defeat, with whatever it changes. When the other side has already
/// reported or been settled, the battle ended without this player, and its outcome stands: this side gets the opposite.
Json ForceDefeat(Call& call) {
    Player player(call);
    VersusBattle battle = RequireBattle(player);
    const uint32_t otherId = battle.OpponentOf(player.ownId);
    Require(!LoadSide(call.db, battle.roomId, player.ownId).isSettled, "the battle has been settled for this player");
    const Side other = LoadSide(call.db, battle.roomId, otherId);
    const CardClass cardClass = DeckClassOf(battle, player.ownId);
    if (other.isSettled) {
        const int64_t theirs = ResultOf(battle, otherId);
        return theirs == 0 ? SettleAsNoResult(call, player, battle)
                           : Settle(call, player, battle, Opposite(theirs), cardClass);
    }
    if (other.claim != 0) {
        SettleOther(call, battle, otherId, static_cast<BattleResult>(other.claim));
        return Settle(call, player, battle, Opposite(other.claim), cardClass);
    }
    return Settle(call, player, battle, BattleResult::kLose, cardClass);
}

/// A client refused a move of the other player's. It is kept as the reporter's word, once a battle; the result comes
/// by `battle_end` as always.
Json Violation(Call& call) {
    Player player(call);
    const VersusBattle battle = RequireBattle(player);
    Require(call.Text("room_id") == battle.roomId, "another room");
    Require(battle.state == VersusBattle::kMatched && battle.hostResult == 0 && battle.guestResult == 0,
            "the battle is over");
    // The reporter's own words go to the log: one line of plain characters.
    std::string reason = call.Text("reason").substr(0, kReasonMax);
    std::ranges::replace_if(reason, [](char c) { return c < ' ' || c > '~'; }, '?');
    const uint32_t offender = battle.OpponentOf(player.ownId);
    // A private room keeps its id from battle to battle: only this battle's reports count.
    const int64_t since = std::min(LoadSide(call.db, battle.roomId, player.ownId).reached,
                                   LoadSide(call.db, battle.roomId, offender).reached);
    const bool isKnown =
        call.db
            .Value<int64_t>("SELECT COUNT(*) FROM versus_violation WHERE room_id = ? AND reporter = ? AND made >= ?",
                            battle.roomId, player.ownId, since)
            .value_or(0) > 0;
    if (isKnown) return {};
    Log::Warning("Player {} reports a refused move of player {} in room {}: {}", player.ownId, offender, battle.roomId,
                 reason);
    call.db.Run("DELETE FROM versus_violation WHERE made < ?", call.steadyNow - kKeepViolationSeconds);
    call.db.Run("INSERT INTO versus_violation VALUES (?, ?, ?, ?, ?)", battle.roomId, player.ownId, offender, reason,
                call.steadyNow);
    return {};
}

// Interruptions

/// Whether the player's battle was settled on the other one's report while this one still plays it, as when its own
/// move was refused there. Its client is to hear that the other will not come back, so that it reports and is given
/// the verdict that waits for it, and not an error.
bool IsSettledWhilePlaying(Call& call, uint32_t ownId) {
    return call.db
               .Value<int64_t>("SELECT COUNT(*) FROM versus_side WHERE own_id = ? AND settled = 1 AND reply != ''",
                               static_cast<int64_t>(ownId))
               .value_or(0) > 0;
}

Json Interrupt(Call& call) {
    Player player(call);
    if (IsSettledWhilePlaying(call, player.ownId)) return {};
    VersusBattle battle = RequireBattle(player);
    if (InterruptOf(battle, player.ownId) == 0) InterruptOf(battle, player.ownId) = call.steadyNow;
    Save(call.db, battle, call.steadyNow);
    return {};
}

Json InterruptEnemy(Call& call) {
    Player player(call);
    if (IsSettledWhilePlaying(call, player.ownId)) return {{"limit_count", 0}};
    VersusBattle battle = RequireBattle(player);
    const uint32_t enemy = battle.OpponentOf(player.ownId);
    if (InterruptOf(battle, enemy) == 0 && !Relay(call).IsMember(battle.roomId, enemy)) {
        InterruptOf(battle, enemy) = call.steadyNow;
        Save(call.db, battle, call.steadyNow);
    }
    return {{"limit_count", LimitCount(battle, enemy, call.steadyNow)}};
}

Json EnemyRestartCheck(Call& call) {
    Player player(call);
    if (IsSettledWhilePlaying(call, player.ownId)) return {{"enemy_restart", "0"}, {"limit_count", 0}};
    VersusBattle battle = RequireBattle(player);
    Require(call.Text("room_id") == battle.roomId, "another room");
    const uint32_t enemy = battle.OpponentOf(player.ownId);
    const bool isBack = Relay(call).IsMember(battle.roomId, enemy) && ResultOf(battle, enemy) == 0;
    if (isBack && InterruptOf(battle, enemy) != 0) {
        InterruptOf(battle, enemy) = 0;
        Save(call.db, battle, call.steadyNow);
    }
    return {{"enemy_restart", isBack ? "1" : "0"},
            {"limit_count", isBack ? kRestartLimitSeconds : LimitCount(battle, enemy, call.steadyNow)}};
}

Json RestartCheck(Call& call) {
    Player player(call);
    std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    if (!battle || !battle->IsPlayer(player.ownId) || battle->state != VersusBattle::kMatched ||
        LoadSide(call.db, battle->roomId, player.ownId).isSettled) {
        return {{"nogame_flg", 1}};
    }
    const uint32_t otherId = battle->OpponentOf(player.ownId);
    const Side other = LoadSide(call.db, battle->roomId, otherId);
    if (other.isSettled && ResultOf(*battle, otherId) == 0) {
        SettleAsNoResult(call, player, *battle);
        return {{"nogame_flg", 1}};
    }
    if (other.isSettled || other.claim != 0) return {{"nogame_flg", 0}, {"end_flg", 1}};
    if (!Relay(call).HasRoom(battle->roomId)) {
        // Its room is gone, with the server's memory of who may enter it: the battle cannot come back.
        Log::Warning("Battle {} between {} and {} lost its room and counts for nobody", battle->roomId, player.ownId,
                     otherId);
        SettleAsNoResult(call, player, *battle);
        return {{"nogame_flg", 1}};
    }
    if (InterruptOf(*battle, player.ownId) == 0 && !Relay(call).IsMember(battle->roomId, player.ownId)) {
        // Its drop-out never reached the server: the time to come back runs from now.
        InterruptOf(*battle, player.ownId) = call.steadyNow;
        Save(call.db, *battle, call.steadyNow);
    }
    const bool inTime = LimitCount(*battle, player.ownId, call.steadyNow) > 0;
    return {{"nogame_flg", 0}, {"end_flg", 0}, {"to_restart_flg", inTime ? "1" : "0"}};
}

Json Restart(Call& call) {
    Player player(call);
    std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    const bool canRestart = battle && battle->IsPlayer(player.ownId) && call.Text("room_id") == battle->roomId &&
                            battle->state == VersusBattle::kMatched && ResultOf(*battle, player.ownId) == 0 &&
                            ResultOf(*battle, battle->OpponentOf(player.ownId)) == 0 &&
                            LoadSide(call.db, battle->roomId, battle->OpponentOf(player.ownId)).claim == 0 &&
                            LimitCount(*battle, player.ownId, call.steadyNow) > 0 &&
                            Relay(call).HasRoom(battle->roomId);
    if (canRestart) {
        InterruptOf(*battle, player.ownId) = 0;
        Save(call.db, *battle, call.steadyNow);
    }
    return {{"can_restart", canRestart ? "1" : "0"},
            {"room_host", battle && battle->hostOwnId == player.ownId ? "1" : "0"}};
}

Json LoginCheck(Call& call) {
    Player player(call);
    return {{"user_battle", player.Payload(kUserBattle)}};
}

Json GetRestartLimit(Call&) { return {{"wait_time", kRestartLimitSeconds}}; }

/// For a spectator of a private room: which of its players are away.
Json IsPlayerInterrupted(Call& call) {
    const std::optional<PrivateRoom> room = FindPrivateRoomOf(call, call.ownId);
    Require(room.has_value(), "not in a private room");
    const std::optional<VersusBattle> battle = FindVersusBattle(call.db, room->roomId);
    const auto isAway = [&](uint32_t ownId) {
        if (!battle) return false;
        return (ownId == battle->hostOwnId ? battle->hostInterrupt : battle->guestInterrupt) != 0 ||
               !Relay(call).IsMember(battle->roomId, ownId);
    };
    return {{"is_host_interrupted", isAway(room->hostOwnId) ? "1" : "0"},
            {"is_client_interrupted", isAway(room->clientOwnId) ? "1" : "0"},
            {"host", room->hostOwnId},
            {"client", room->clientOwnId}};
}

const Routes kRoutes{
    {"/battle/matching.php", Matching},
    {"/battle/state_update.php", StateUpdate},
    {"/battle/cancel.php", Cancel},
    {"/battle/get_matching_data.php", GetMatchingData},
    {"/battle/get_watching_data.php", GetWatchingData, Access::kPlayerAnyDay},
    // A settled battle has left the player's row, and a report sent again must still get its reply.
    {"/battle/battle_end.php", BattleEnd, Access::kPlayerAnyDay},
    // Asked from the title, as is the restart check.
    {"/battle/force_defeat.php", ForceDefeat, Access::kPlayerAnyDay},
    {"/battle/interrupt.php", Interrupt},
    {"/battle/violation.php", Violation},
    {"/battle/interrupt_enemy.php", InterruptEnemy},
    {"/battle/enemy_restart_check.php", EnemyRestartCheck},
    {"/battle/restart_check.php", RestartCheck, Access::kPlayerAnyDay},
    {"/battle/restart.php", Restart, Access::kPlayerAnyDay},
    {"/battle/login_check.php", LoginCheck},
    {"/battle/private/get_restart_limit.php", GetRestartLimit},
    {"/battle/private/is_player_interrupted.php", IsPlayerInterrupted, Access::kPlayerAnyDay},
};

}  // namespace

std::string VersusDeck(Player& player, const Row& deck) {
    std::vector<int64_t> cards = DeckCards(deck);
    Dice& dice = player.call.server.Service<Dice>();
    for (size_t index = cards.size(); index > 1; --index) {
        std::swap(cards[index - 1], cards[static_cast<size_t>(dice.Roll(static_cast<int64_t>(index)))]);
    }
    Json columns = deck.Columns();
    columns.update(DeckCardColumns(cards));
    columns["own_id"] = player.ownId;
    return DumpJson(columns);
}

VersusBattle StartVersusBattle(Call& call, const std::string& roomId, BattleKind kind, uint32_t hostOwnId,
                               const std::string& hostDeck, uint32_t guestOwnId, const std::string& guestDeck) {
    std::optional<VersusBattle> found = FindVersusBattle(call.db, roomId);
    VersusBattle battle = found ? *found : VersusBattle{};
    Dice& dice = call.server.Service<Dice>();
    battle.roomId = roomId;
    battle.kind = static_cast<int64_t>(kind);
    battle.hostOwnId = hostOwnId;
    battle.hostDeck = hostDeck;
    battle.guestOwnId = guestOwnId;
    battle.guestDeck = guestDeck;
    battle.state = VersusBattle::kMatched;
    battle.seed = static_cast<int32_t>(dice.Roll(INT32_MAX));
    battle.isHostFirst = dice.Roll(2) == 1;
    battle.hostResult = battle.guestResult = 0;
    battle.hostInterrupt = battle.guestInterrupt = 0;
    Save(call.db, battle, call.steadyNow);
    call.db.Run("DELETE FROM versus_side WHERE room_id = ?", roomId);
    for (const uint32_t ownId : {hostOwnId, guestOwnId}) {
        // A result kept for a client that never came back for it belongs to an earlier battle: the report of this
        // one must not be answered with it.
        call.db.Run("UPDATE versus_side SET reply = '' WHERE own_id = ?", static_cast<int64_t>(ownId));
        Player player(call, ownId);
        SetRoomId(player, roomId);
        call.db.AfterCommit([&relay = call.server.Service<RoomRelay>(), roomId, ownId] { relay.Admit(roomId, ownId); });
    }
    return battle;
}

std::optional<VersusBattle> FindVersusBattle(Database& db, const std::string& roomId) {
    if (roomId.empty()) return std::nullopt;
    const std::optional<Json> row = db.Row("SELECT * FROM versus_battle WHERE room_id = ?", roomId);
    if (!row) return std::nullopt;
    return FromRow(*row);
}

std::optional<VersusBattle> FindVersusBattleOf(Player& player) {
    return FindVersusBattle(player.call.db, player.Get(kUserBattle).Text("room_id"));
}

bool IsInVersusBattle(Player& player) {
    // A settled side leaves its room.
    const std::optional<VersusBattle> battle = FindVersusBattleOf(player);
    return battle && battle->IsPlayer(player.ownId) && battle->state < VersusBattle::kOver;
}

}  // namespace veltrune::server
