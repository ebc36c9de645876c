/*
 * Serves the requests around a private battle room, from making it and guarding it with a password
 * to seating a guest, choosing decks, starting the battle and finding the room again afterwards.
 * The state lives in three tables: the rooms, their members, and the passes of players let past
 * the password. A guest passes the password check if there is a password, joins, and then both
 * players choose a deck and mark themselves ready before the battle can start. After a battle the
 * host creates a new room, which can take over the decks and wins of the last one. Changes to who
 * may be in the realtime room reach the relay after the database commit.
 */
#include <fmt/format.h>

#include "engine/crypto/crypto.h"
#include "server/guards/attempt_limiter.h"
#include "server/guards/password_guard.h"
#include "server/player/accounts.h"
#include "server/player/decks.h"
#include "server/player/player_tables.h"
#include "server/player/versus_battles.h"
#include "server/room_relay.h"
#include "server/rooms/private_rooms.h"

namespace veltrune::server {
namespace {

// An own id of 0 in a room's columns means nobody: no guest seated, no guest expected back, no one
// invited. Deck number 0 likewise means that none is chosen. A row in private_room_pass says that
// the player may join, while one in private_room_member says that it has joined. IF NOT EXISTS
// leaves a table that is already there as it is, so a column added to this text does not reach an
// existing database.
const Schema kRooms{
    "CREATE TABLE IF NOT EXISTS private_room (room_id TEXT PRIMARY KEY, search_id TEXT NOT NULL, "
    "host_own_id INTEGER NOT NULL, client_own_id INTEGER NOT NULL DEFAULT 0, "
    "returning_own_id INTEGER NOT NULL DEFAULT 0, state INTEGER NOT NULL, "
    "password_salt TEXT NOT NULL DEFAULT '', password_digest TEXT NOT NULL DEFAULT '', "
    "is_watch INTEGER NOT NULL, is_host_ready INTEGER NOT NULL DEFAULT 0, "
    "is_client_ready INTEGER NOT NULL DEFAULT 0, host_deck_no INTEGER NOT NULL DEFAULT 0, "
    "client_deck_no INTEGER NOT NULL DEFAULT 0, host_win_cnt INTEGER NOT NULL DEFAULT 0, "
    "client_win_cnt INTEGER NOT NULL DEFAULT 0, invite_own_id INTEGER NOT NULL DEFAULT 0, "
    "made INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS private_room_search ON private_room (search_id, state);"
    // Each look-up by player goes by an index, whatever the number of rooms.
    "CREATE INDEX IF NOT EXISTS private_room_host ON private_room (host_own_id, made);"
    "CREATE INDEX IF NOT EXISTS private_room_client ON private_room (client_own_id);"
    "CREATE INDEX IF NOT EXISTS private_room_returning ON private_room (returning_own_id);"
    "CREATE TABLE IF NOT EXISTS private_room_member (room_id TEXT NOT NULL, own_id INTEGER NOT NULL, "
    "watching_own_id INTEGER NOT NULL DEFAULT 0, is_watcher INTEGER NOT NULL DEFAULT 0, "
    "PRIMARY KEY (room_id, own_id));"
    "CREATE INDEX IF NOT EXISTS private_room_member_player ON private_room_member (own_id, room_id);"
    "CREATE TABLE IF NOT EXISTS private_room_pass (room_id TEXT NOT NULL, own_id INTEGER NOT NULL, "
    "PRIMARY KEY (room_id, own_id));"};

constexpr const char* kNotFound = "ルームが見つかりませんでした。";
constexpr const char* kRoomFull = "このルームには入室できません。";
constexpr const char* kWrongPassword = "パスワードが違います。";
constexpr const char* kGuessesHeld =
    "パスワードを続けて間違えたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。";
constexpr const char* kAddressGuessesHeld =
    "同じネットワークから続けて間違えたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。";
constexpr const char* kRoomGuessesHeld =
    "このルームへの入力が続いたため、\nしばらく入力できません。\n時間をおいてからもう一度お試しください。";
constexpr const char* kNoWatching = "このルームは観戦できません。";
constexpr const char* kSeatTaken = "すでに対戦相手が入室しているため、#n招待できませんでした。";
constexpr const char* kNoLongerFriend =
    "このプレイヤーとはフレンドではなくなったため、#n招待できませんでした。#nフレンドリストを確かめてください。";
constexpr const char* kRoomsHeld =
    "ルームを続けて作成したため、#nしばらく作成できません。#n時間をおいてからもう一度お試しください。";
/// The longest password a host may give a room.
constexpr size_t kMostPasswordLength = 12;
constexpr size_t kSearchIdLength = 8;
// A draw that begins with 0 uses up a try as well, so fewer than twenty ids may be looked up
// before the request is refused.
constexpr int64_t kSearchIdTries = 20;

/// A room's password is often a few digits, and its room can be found by anyone who searches.
struct RoomGuesses : PasswordGuard {
    RoomGuesses() : PasswordGuard("room password", CrowdLock::kTarget) {}
};

/// Each room costs a few rows and the relay a seat, so no player may make them without end. A host who makes one for
/// each battle, or a few while choosing its settings, is never held back; one who makes them one after another is,
/// for up to ten minutes.
struct RoomsMade : AttemptLimiter {
    RoomsMade()
        : AttemptLimiter({.freeAttempts = 20, .firstWait = 15, .longestWait = 10 * 60, .forgetSeconds = 2 * 60}) {}
};

/// A flag that the client sends as a JSON boolean; absent is false.
bool FlagOf(const Call& call, const std::string& key) {
    // A number is taken too: true and 1 both give true, while false, 0, null and an absent key
    // give false.
    const Json& value = Member(call.param, key);
    if (value.is_boolean()) return value.get<bool>();
    return !value.is_null() && call.Int(key) != 0;
}

// This goes back as an ordinary reply that carries a text for the player, whereas Require ends the
// handler. A caller has to return it itself.
Json ErrorMessage(const char* text) { return {{"error_message", text}}; }

/// Whether the two have both taken each other as friends.
bool IsFriendOf(Call& call, int64_t ownId, int64_t otherOwnId) {
    const std::optional<Row> link = Player(call, ownId).Find(kUserFriend, otherOwnId);
    return link && static_cast<FriendAcceptFlg>(link->Int("accept_flg")) == FriendAcceptFlg::kOk;
}

// Creating a room and checking a guess must build the same text here: salt "abc" and password "12"
// are hashed as "abc:12". Another separator or order would make the digests already stored match
// no guess. Since the salt is drawn anew for each room, the same password gives different digests
// in different rooms.
std::string Digest(const std::string& salt, const std::string& password) {
    return crypto::Hex(crypto::Md5(salt + ":" + password));
}

// Expects a row with every column named here, as a SELECT of the whole row gives, because at()
// throws on a missing one. The digest and salt stay behind: the struct says just whether there is
// a password, which is the case when the digest is not empty.
PrivateRoom RoomOf(const Json& row) {
    const auto number = [&](const char* column) { return row.at(column).get<int64_t>(); };
    return {.roomId = row.at("room_id").get<std::string>(),
            .searchId = row.at("search_id").get<std::string>(),
            .hostOwnId = static_cast<uint32_t>(number("host_own_id")),
            .clientOwnId = static_cast<uint32_t>(number("client_own_id")),
            .returningOwnId = static_cast<uint32_t>(number("returning_own_id")),
            .state = number("state"),
            .isPassword = !row.at("password_digest").get<std::string>().empty(),
            .isWatch = number("is_watch") != 0,
            .isHostReady = number("is_host_ready") != 0,
            .isClientReady = number("is_client_ready") != 0,
            .hostDeckNo = number("host_deck_no"),
            .clientDeckNo = number("client_deck_no"),
            .hostWinCnt = number("host_win_cnt"),
            .clientWinCnt = number("client_win_cnt")};
}

// Takes the first row, so where a query can match several rooms its ORDER BY decides which one is
// meant.
std::optional<PrivateRoom> FirstRoom(const std::vector<Json>& rows) {
    if (rows.empty()) return std::nullopt;
    return RoomOf(rows.front());
}

// A SQL parameter can stand for a value but not for a column name, which is why the name is
// formatted into the statement while the value and the room id are bound. It changes one column
// and checks nothing, so the rules on states and seats are up to the caller.
void SetRoom(Call& call, const std::string& roomId, const std::string& column, const auto& value) {
    // The column is one of ours, never the request's.
    call.db.Run(fmt::format("UPDATE private_room SET {} = ? WHERE room_id = ?", column), value, roomId);
}

/// Only the players that these requests let in may make or enter the realtime room, once the request is stored.
void SetRoomIdOfPlayer(Call& call, uint32_t ownId, const std::string& roomId) {
    Player(call, ownId).Set(kUserBattle, {}, {{"room_id", roomId}});
    call.db.AfterCommit([&relay = call.server.Service<RoomRelay>(), roomId, ownId] { relay.Admit(roomId, ownId); });
}

/// The player is out of the room: its requests and its realtime room no longer let it in.
void ForgetMember(Call& call, const std::string& roomId, uint32_t ownId) {
    call.db.Run("DELETE FROM private_room_member WHERE room_id = ? AND own_id = ?", roomId, ownId);
    call.db.AfterCommit([&relay = call.server.Service<RoomRelay>(), roomId, ownId] { relay.Remove(roomId, ownId); });
}

/// A guest's seat is free again, and the wins counted against it are forgotten.
void FreeGuestSeat(Database& db, const std::string& roomId) {
    db.Run(
        "UPDATE private_room SET client_own_id = 0, is_client_ready = 0, client_deck_no = 0, client_win_cnt = 0, "
        "host_win_cnt = 0, state = ? WHERE room_id = ? AND state <= ?",
        static_cast<int64_t>(PrivateRoom::kOpen), roomId, static_cast<int64_t>(PrivateRoom::kEnterable));
}

// Watchers are members too and get through here, so a handler meant for the two players, or for
// the host, has to check that itself.
PrivateRoom RequireRoomOf(Call& call) {
    const std::optional<PrivateRoom> room = FindPrivateRoomOf(call, call.ownId);
    Require(room.has_value(), "not in a private room");
    return *room;
}

// Gives an empty text for an empty seat, for a deck not chosen yet, and for a chosen number under
// which the player no longer has a deck. Callers can thus ask without checking first.
std::string DeckText(Call& call, uint32_t ownId, int64_t deckNo) {
    if (ownId == 0 || deckNo == 0) return "";
    const Player player(call, ownId);
    if (!player.Has(kUserDeck, deckNo)) return "";
    return DumpJson(player.Get(kUserDeck, deckNo).Columns());
}

/// The room as a cell of the home popup shows it; every value a text.
Json EntryOf(Call& call, const PrivateRoom& room, uint32_t viewer) {
    const Player host(call, room.hostOwnId);
    return {{"own_id", std::to_string(room.hostOwnId)},
            {"name", host.Get(kUserData).Text("name")},
            {"room_id", room.roomId},
            {"search_id", room.searchId},
            {"state", std::to_string(room.state)},
            {"is_password", room.isPassword ? "1" : "0"},
            {"is_watch", room.isWatch ? "1" : "0"},
            {"rank_id", host.Get(kUserRank).Text("rank_id")},
            {"is_invite", Player(call, viewer).Has(kInvitation, room.hostOwnId) ? "1" : "0"}};
}

// An invitation is a row of the invited player, keyed by the host's own id. Deleting by that key
// clears it without having to know who was invited.
void ForgetInvitations(Call& call, uint32_t hostOwnId) {
    call.db.Run("DELETE FROM player_rows WHERE name = 'invitation' AND key1 = ?", hostOwnId);
}

/// Ends the room: nobody can enter it, and its members are let go. Of the host's rooms that are over, only this one is
/// kept, with its members: by it, the guest and watchers of its last battle find the host's next room.
void Dissolve(Call& call, const PrivateRoom& room, PrivateRoom::State state) {
    SetRoom(call, room.roomId, "state", static_cast<int64_t>(state));
    ForgetInvitations(call, room.hostOwnId);
    call.db.Run("DELETE FROM private_room_pass WHERE room_id = ?", room.roomId);
    const auto over = static_cast<int64_t>(PrivateRoom::kReplaced);
    // The members and passes have to go before the rooms, since the inner SELECT finds them
    // through private_room. With the rooms deleted first it would match nothing, and these rows
    // would be left behind.
    for (const char* table : {"private_room_member", "private_room_pass"}) {
        // The table is one of ours, never the request's.
        call.db.Run(fmt::format("DELETE FROM {} WHERE room_id IN (SELECT room_id FROM private_room WHERE "
                                "host_own_id = ? AND state >= ? AND room_id != ?)",
                                table),
                    room.hostOwnId, over, room.roomId);
    }
    call.db.Run("DELETE FROM private_room WHERE host_own_id = ? AND state >= ? AND room_id != ?", room.hostOwnId, over,
                room.roomId);
}

// Draws eight digits with no leading zero, from 10000000 to 99999999. An id counts as taken while
// a room up to kPlaying has it, so one of a finished room can be given out again. The index on
// search_id is not unique, so this look-up is what keeps live rooms apart.
std::string NewSearchId(Call& call) {
    for (int64_t tries = 0; tries < kSearchIdTries; ++tries) {
        std::string searchId = RandomToken("0123456789", kSearchIdLength);
        if (searchId.front() == '0') continue;
        if (!call.db.Value("SELECT 1 FROM private_room WHERE search_id = ? AND state <= ?", searchId,
                           static_cast<int64_t>(PrivateRoom::kPlaying))) {
            return searchId;
        }
    }
    throw Refusal("no free search id");
}

Json CreateRoom(Call& call) {
    const std::string password = call.Has("password") ? call.Text("password") : "";
    const bool isWatch = FlagOf(call, "is_watch");
    const auto clientOwnId =
        static_cast<uint32_t>(call.Has("client_own_id") ? call.Int("client_own_id", 1, UINT32_MAX) : 0);
    // The size counts bytes, not characters: twelve ASCII digits pass, but a character of three
    // bytes in UTF-8 takes up three of the twelve.
    Require(password.size() <= kMostPasswordLength, "password too long");
    RoomsMade& made = call.server.Service<RoomsMade>();
    const std::string maker = fmt::format("player {}", call.ownId);
    // The wait is checked before anything is written, so a host who is held back keeps the room it
    // has.
    if (made.Wait(maker, call.steadyNow) > 0) return ErrorMessage(kRoomsHeld);

    // A host coming back from a battle keeps the decks and wins of the room it played in.
    std::optional<PrivateRoom> previous = FindPrivateRoomOf(call, call.ownId);
    if (previous && previous->hostOwnId != call.ownId) {
        // Whoever starts a room of their own leaves the one they were in.
        ForgetMember(call, previous->roomId, call.ownId);
        if (previous->clientOwnId == call.ownId) SetRoom(call, previous->roomId, "client_own_id", 0);
        previous.reset();
    }
    // Ending the old room changes its rows, not the copy in previous, from which the decks and
    // wins are still read below.
    if (previous) Dissolve(call, *previous, PrivateRoom::kReplaced);
    // It counts as a return when the host names the guest who sat in its last room. If host 7 led
    // guest 9 by 2 to 1 and names 9, the new room starts at 2 to 1 with both decks and expects 9
    // back. If it names nobody or another player, the room starts without decks at 0 to 0. A
    // player who was a guest or watcher until now has no previous left here, so nothing is carried
    // over from a room it did not host.
    const bool isReturn = previous && clientOwnId != 0 && previous->clientOwnId == clientOwnId;

    const std::string roomId = "private_" + RandomToken(kReadableCharacters, 16);
    const std::string salt = RandomToken(kReadableCharacters, 16);
    call.db.Run(
        "INSERT INTO private_room (room_id, search_id, host_own_id, returning_own_id, state, password_salt, "
        "password_digest, is_watch, host_deck_no, client_deck_no, host_win_cnt, client_win_cnt, made) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        roomId, NewSearchId(call), call.ownId, isReturn ? clientOwnId : 0, static_cast<int64_t>(PrivateRoom::kOpen),
        salt, password.empty() ? "" : Digest(salt, password), isWatch ? 1 : 0, isReturn ? previous->hostDeckNo : 0,
        isReturn ? previous->clientDeckNo : 0, isReturn ? previous->hostWinCnt : 0,
        isReturn ? previous->clientWinCnt : 0, call.steadyNow);
    call.db.Run("INSERT INTO private_room_member (room_id, own_id) VALUES (?, ?)", roomId, call.ownId);
    // This works because ending the previous room kept its member rows. The pass spares the
    // watchers the new room's password. The guest needs none, since returning_own_id lets it
    // through.
    if (isReturn) {
        // The watchers of the last battle come back as its guest does.
        call.db.Run(
            "INSERT OR IGNORE INTO private_room_pass (room_id, own_id) SELECT ?, own_id FROM "
            "private_room_member WHERE room_id = ? AND is_watcher = 1",
            roomId, previous->roomId);
    }
    SetRoomIdOfPlayer(call, call.ownId, roomId);
    // Counting after the commit means that a request which fails costs the host none of its
    // attempts.
    call.db.AfterCommit([&made, maker, now = call.steadyNow] { made.Count(maker, now); });

    const PrivateRoom room = *FindPrivateRoom(call.db, roomId);
    Player player(call);
    Json reply = {{"room_id", roomId}, {"search_id", room.searchId}, {"win_cnt", room.hostWinCnt}};
    if (const std::string deck = DeckText(call, call.ownId, room.hostDeckNo); !deck.empty()) reply["deck_data"] = deck;
    reply["user_battle"] = player.Payload(kUserBattle);
    reply["user_victory"] = player.Payload(kUserVictory);
    return reply;
}

// Leaves a pass behind, which the later join looks for. A room without a password has an empty
// digest, so the guess is not looked at and the pass is stored at once. Asking again is harmless,
// as OR IGNORE keeps the row that is there.
Json CheckPassword(Call& call) {
    const std::optional<PrivateRoom> room = FindPrivateRoom(call.db, call.Text("room_id"));
    if (!room || !room->IsLive()) return ErrorMessage(kNotFound);
    const auto stored =
        call.db.Row("SELECT password_salt, password_digest FROM private_room WHERE room_id = ?", room->roomId);
    const std::string digest = stored->at("password_digest").get<std::string>();
    if (!digest.empty()) {
        const std::string guess = call.Text("password");
        // Read only when it is heard, and a guess longer than any password is wrong without being read.
        const auto isRight = [&] {
            return guess.size() <= kMostPasswordLength &&
                   Digest(stored->at("password_salt").get<std::string>(), guess) == digest;
        };
        using enum PasswordGuard::Verdict;
        // The host's friends, whom it may invite, are not held back by a stranger on their address.
        const bool isFriend = IsFriendOf(call, room->hostOwnId, call.ownId);
        switch (call.server.Service<RoomGuesses>().Try(call, room->roomId, isRight, isFriend)) {
            case kRight: break;
            case kWrong: return ErrorMessage(kWrongPassword);
            case kHeld: return ErrorMessage(kGuessesHeld);
            case kHeldForAddress: return ErrorMessage(kAddressGuessesHeld);
            case kHeldForTarget: return ErrorMessage(kRoomGuessesHeld);
        }
    }
    call.db.Run("INSERT OR IGNORE INTO private_room_pass (room_id, own_id) VALUES (?, ?)", room->roomId, call.ownId);
    return {};
}

// There are three ways past the password: the room has none, the player is the guest expected
// back, or it holds a pass. The pass comes from a right guess or, for a watcher of the last
// battle, from the making of this room.
bool HasPassed(Call& call, const PrivateRoom& room) {
    return !room.isPassword || room.returningOwnId == call.ownId ||
           call.db.Value("SELECT 1 FROM private_room_pass WHERE room_id = ? AND own_id = ?", room.roomId, call.ownId)
               .has_value();
}

Json Join(Call& call) {
    const bool isWatcher = FlagOf(call, "is_watcher");
    const std::optional<PrivateRoom> room = FindPrivateRoom(call.db, call.Text("room_id"));
    if (!room || !room->IsLive() || room->hostOwnId == call.ownId) return ErrorMessage(kNotFound);
    // The password travels only to check_password: the join itself must have been let in by it.
    if (!HasPassed(call, *room)) return ErrorMessage(kWrongPassword);

    if (const std::optional<PrivateRoom> other = FindPrivateRoomOf(call, call.ownId);
        other && other->roomId != room->roomId) {
        if (other->hostOwnId == call.ownId) {
            Dissolve(call, *other, PrivateRoom::kDissolved);
        } else {
            ForgetMember(call, other->roomId, call.ownId);
            if (other->clientOwnId == call.ownId) SetRoom(call, other->roomId, "client_own_id", 0);
        }
    }

    if (isWatcher) {
        if (!room->isWatch) return ErrorMessage(kNoWatching);
        call.db.Run(
            "REPLACE INTO private_room_member (room_id, own_id, watching_own_id, is_watcher) VALUES (?, ?, ?, 1)",
            room->roomId, call.ownId, room->hostOwnId);
    } else {
        // The player who already has the seat may join again, for instance after a lost reply. The
        // check on kPlaying applies to the seat alone, as the branch for watchers has none.
        const bool isSeatFree = room->clientOwnId == 0 || room->clientOwnId == call.ownId;
        if (!isSeatFree || room->state == PrivateRoom::kPlaying) return ErrorMessage(kRoomFull);
        // The guest who is expected back takes up the wins and deck that the new room was given,
        // and the host's wins stay. For anyone else both counts start at 0. The update also clears
        // returning_own_id, so the return is used up by this join, and the test below has to rely
        // on the value read before it.
        const bool isReturning = room->returningOwnId == call.ownId;
        call.db.Run(
            "UPDATE private_room SET client_own_id = ?, state = ?, is_client_ready = 0, client_win_cnt = ?, "
            "client_deck_no = ?, returning_own_id = 0, invite_own_id = 0 WHERE room_id = ?",
            call.ownId, static_cast<int64_t>(PrivateRoom::kEnterable), isReturning ? room->clientWinCnt : 0,
            isReturning ? room->clientDeckNo : 0, room->roomId);
        if (!isReturning) SetRoom(call, room->roomId, "host_win_cnt", 0);
        // REPLACE writes a whole new row, so a former watcher who takes the seat gets is_watcher
        // back at its default of 0.
        call.db.Run("REPLACE INTO private_room_member (room_id, own_id) VALUES (?, ?)", room->roomId, call.ownId);
        Player(call).Erase(kInvitation, room->hostOwnId);
    }
    SetRoomIdOfPlayer(call, call.ownId, room->roomId);
    Player player(call);
    return {{"user_battle", player.Payload(kUserBattle)}, {"user_victory", player.Payload(kUserVictory)}};
}

// Answers for members, watchers included. With no guest seated, the client fields are still there
// but hold 0 or an empty text, and the player object made for own id 0 is not read.
Json RoomData(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    const Player host(call, room.hostOwnId);
    Json reply = {{"host_own_id", room.hostOwnId},
                  {"host_name", host.Get(kUserData).Text("name")},
                  {"host_rank_id", host.Get(kUserRank).Int("rank_id")},
                  {"host_deck_data", DeckText(call, room.hostOwnId, room.hostDeckNo)},
                  {"host_win_cnt", room.hostWinCnt},
                  {"is_host_ready", room.isHostReady ? 1 : 0}};
    const bool hasClient = room.clientOwnId != 0;
    const Player client(call, room.clientOwnId);
    reply["client_own_id"] = room.clientOwnId;
    reply["client_name"] = hasClient ? client.Get(kUserData).Text("name") : "";
    reply["client_rank_id"] = hasClient ? client.Get(kUserRank).Int("rank_id") : 0;
    reply["client_deck_data"] = DeckText(call, room.clientOwnId, room.clientDeckNo);
    reply["client_win_cnt"] = hasClient ? room.clientWinCnt : 0;
    reply["is_client_ready"] = room.isClientReady ? 1 : 0;
    return reply;
}

Json SetDeck(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    Require(room.IsPlayer(call.ownId), "a watcher has no deck");
    Player player(call);
    const int64_t deckNo = call.Int("deck_id", 1, SettingMax::kUserDeck);
    RequireBattleDeck(player, deckNo);
    const bool isHost = room.hostOwnId == call.ownId;
    // Both players have to be ready for the battle to start, so this lock keeps a deck from
    // changing after its owner has agreed to it. A player who wants another one takes the ready
    // mark back first.
    Require(!(isHost ? room.isHostReady : room.isClientReady), "ready players keep their deck");
    SetRoom(call, room.roomId, isHost ? "host_deck_no" : "client_deck_no", deckNo);
    return {{"user_data", player.Payload(kUserData)}};
}

// Each request flips the player's own mark: the first sets it, the next takes it back. A deck is
// asked for just when setting it. The room is read again before the reply, because the copy from
// the start still has the old mark.
Json Ready(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    Require(room.IsPlayer(call.ownId) && room.state != PrivateRoom::kPlaying, "not a player of an open room");
    const bool isHost = room.hostOwnId == call.ownId;
    const bool isReady = !(isHost ? room.isHostReady : room.isClientReady);
    if (isReady) Require((isHost ? room.hostDeckNo : room.clientDeckNo) != 0, "no deck chosen");
    SetRoom(call, room.roomId, isHost ? "is_host_ready" : "is_client_ready", isReady ? 1 : 0);
    const PrivateRoom after = *FindPrivateRoom(call.db, room.roomId);
    return {{"is_host_ready", after.isHostReady ? 1 : 0}, {"is_client_ready", after.isClientReady ? 1 : 0}};
}

Json BattleStart(Call& call) {
    // The host posts it, and so does every watcher.
    const PrivateRoom room = RequireRoomOf(call);
    // The first post moves the room to kPlaying and stores the battle; those after it end here
    // with an empty reply. Without this, every watcher's post would start the battle again.
    if (room.state == PrivateRoom::kPlaying) return {};
    Require(room.clientOwnId != 0 && room.isHostReady && room.isClientReady, "the players are not ready");
    SetRoom(call, room.roomId, "state", static_cast<int64_t>(PrivateRoom::kPlaying));
    // The matching data of both players, for the battle in the room's own realtime room.
    Player host(call, room.hostOwnId);
    Player guest(call, room.clientOwnId);
    // The room id serves as the id of the battle too, and the search for re-entry looks the battle
    // up by it.
    StartVersusBattle(call, room.roomId, BattleKind::kFriend, room.hostOwnId,
                      VersusDeck(host, RequireDeck(host, room.hostDeckNo)), room.clientOwnId,
                      VersusDeck(guest, RequireDeck(guest, room.clientDeckNo)));
    return {};
}

// What leaving does depends on the role: a host ends the room, a guest frees its seat, and a
// watcher just stops being a member. The player's stored room id is emptied even when it was in no
// live room, so asking twice does no harm.
Json Leave(Call& call) {
    Player player(call);
    if (const std::optional<PrivateRoom> room = FindPrivateRoomOf(call, call.ownId)) {
        ForgetMember(call, room->roomId, call.ownId);
        if (room->hostOwnId == call.ownId) {
            Dissolve(call, *room, PrivateRoom::kDissolved);
        } else if (room->clientOwnId == call.ownId) {
            FreeGuestSeat(call.db, room->roomId);
        }
    }
    player.Set(kUserBattle, {}, {{"room_id", ""}});
    return {{"user_battle", player.Payload(kUserBattle)}};
}

/// A player of the room, one of its members or watchers, or one that it lets back in.
bool Belongs(Call& call, const PrivateRoom& room) {
    return room.IsPlayer(call.ownId) || room.returningOwnId == call.ownId ||
           call.db
               .Value(
                   "SELECT 1 FROM private_room_member WHERE room_id = ?1 AND own_id = ?2 UNION "
                   "SELECT 1 FROM private_room_pass WHERE room_id = ?1 AND own_id = ?2",
                   room.roomId, call.ownId)
               .has_value();
}

/// Those who belong to the room, or to the one of the same host before it: the guest and watchers of its last battle
/// find it again even after the host has stopped waiting for them.
bool MayFind(Call& call, const PrivateRoom& room) {
    if (Belongs(call, room)) return true;
    // The order of rowid stands for the order in which the host's rooms were made. Suppose room A
    // was replaced by B, and B was made without naming a guest: a watcher of A has no pass for B,
    // but its member row in A lets it find B.
    const std::optional<PrivateRoom> before = FirstRoom(
        call.db.Rows("SELECT * FROM private_room WHERE host_own_id = ? AND rowid < (SELECT rowid FROM private_room "
                     "WHERE room_id = ?) ORDER BY rowid DESC LIMIT 1",
                     room.hostOwnId, room.roomId));
    return before && Belongs(call, *before);
}

/// A host that dropped out of the room's battle and stayed away past its limit never makes the room again: its title
/// offers it only the defeat, and home.
bool IsHostGoneForGood(Call& call, const PrivateRoom& room) {
    if (room.state != PrivateRoom::kPlaying) return false;
    const std::optional<VersusBattle> battle = FindVersusBattle(call.db, room.roomId);
    return battle && battle->hostInterrupt != 0 && call.steadyNow - battle->hostInterrupt >= kRestartLimitSeconds;
}

Json SearchReEntry(Call& call) {
    // The guest names its host; a watcher names the player it does not watch, which may be the guest.
    const int64_t named = call.Int("host_own_id", 1, UINT32_MAX);
    // Each inner SELECT looks at one column and can use that column's index, and the outer IN
    // takes a room once even if several of them give it. Two rooms made in the same second have
    // the same made, so rowid decides which is the newer.
    const std::optional<PrivateRoom> room = FirstRoom(
        call.db.Rows("SELECT * FROM private_room WHERE rowid IN (SELECT rowid FROM private_room WHERE host_own_id = ?1 "
                     "UNION ALL SELECT rowid FROM private_room WHERE returning_own_id = ?1 "
                     "UNION ALL SELECT rowid FROM private_room WHERE client_own_id = ?1) "
                     "ORDER BY made DESC, rowid DESC LIMIT 1",
                     named));
    // Only its members learn a room's id; to anyone else it is as good as gone.
    if (!room || room->state >= PrivateRoom::kReplaced || !MayFind(call, *room) || IsHostGoneForGood(call, *room)) {
        return {{"state", std::to_string(PrivateRoom::kDissolved)}, {"room_id", ""}, {"search_id", ""}};
    }
    // Until the host has made the room again, the old one is still being played.
    const bool isReady = room->state != PrivateRoom::kPlaying;
    return {{"state", std::to_string(room->state)},
            {"room_id", isReady ? room->roomId : ""},
            {"search_id", isReady ? room->searchId : ""}};
}

// Ends the wait for the last guest. Since returning_own_id is cleared, that player needs the
// password or a pass like anyone else, and the score begins at 0 to 0. The host's own deck is
// kept.
Json Reset(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    Require(room.hostOwnId == call.ownId, "only the host resets");
    call.db.Run(
        "UPDATE private_room SET returning_own_id = 0, client_deck_no = 0, client_win_cnt = 0, "
        "host_win_cnt = 0 WHERE room_id = ?",
        room.roomId);
    return {};
}

Json Invite(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    Require(room.hostOwnId == call.ownId, "only the host invites");
    const int64_t guest = call.Int("invite_id", 1, UINT32_MAX);
    // Either may have changed since the host's list was shown.
    if (room.clientOwnId != 0) return ErrorMessage(kSeatTaken);
    if (!IsFriendOf(call, call.ownId, guest)) return ErrorMessage(kNoLongerFriend);
    // A host has one invitation out at a time, so the old one is deleted before the new one is
    // set. In the other order the delete would take the new one along, as both have the same key.
    ForgetInvitations(call, room.hostOwnId);
    Player friendPlayer(call, guest);
    friendPlayer.Set(kInvitation, room.hostOwnId);
    SetRoom(call, room.roomId, "invite_own_id", guest);
    return {{"client_name", friendPlayer.Get(kUserData).Text("name")},
            {"client_rank_id", friendPlayer.Get(kUserRank).Text("rank_id")}};
}

// An invitation is recorded twice, with the invited player and in the room's invite_own_id, and
// both have to be cleared. It works without an open invitation as well.
Json InviteCancel(Call& call) {
    const PrivateRoom room = RequireRoomOf(call);
    Require(room.hostOwnId == call.ownId, "only the host cancels");
    ForgetInvitations(call, room.hostOwnId);
    SetRoom(call, room.roomId, "invite_own_id", 0);
    return {};
}

// The reply maps own ids as text to entries, with one for every accepted friend. A friend without
// a live room gets the same keys with an empty room_id and "0" for the flags and state. Rooms in
// the middle of a battle are listed too, since the query goes up to kPlaying.
Json GetList(Call& call) {
    Json entries = Json::object();
    for (const Row& link : Player(call).Rows(kUserFriend)) {
        if (static_cast<FriendAcceptFlg>(link.Int("accept_flg")) != FriendAcceptFlg::kOk) continue;
        const auto friendId = static_cast<uint32_t>(link.Int("friend_own_id"));
        const std::optional<PrivateRoom> room = FirstRoom(call.db.Rows(
            "SELECT * FROM private_room WHERE host_own_id = ? AND state <= ? ORDER BY made DESC, rowid DESC LIMIT 1",
            friendId, static_cast<int64_t>(PrivateRoom::kPlaying)));
        if (room) {
            entries[std::to_string(friendId)] = EntryOf(call, *room, call.ownId);
            continue;
        }
        const Player other(call, friendId);
        entries[std::to_string(friendId)] = {{"own_id", std::to_string(friendId)},
                                             {"name", other.Get(kUserData).Text("name")},
                                             {"room_id", ""},
                                             {"search_id", ""},
                                             {"state", "0"},
                                             {"is_password", "0"},
                                             {"is_watch", "0"},
                                             {"rank_id", other.Get(kUserRank).Text("rank_id")},
                                             {"is_invite", "0"}};
    }
    return {{"friend_data", entries}};
}

Json Search(Call& call) {
    // The state has to be part of the query, because a search id may belong to a finished room and
    // a live one at once.
    const std::optional<PrivateRoom> room = FirstRoom(
        call.db.Rows("SELECT * FROM private_room WHERE search_id = ? AND state <= ? ORDER BY made DESC LIMIT 1",
                     call.Text("search_id"), static_cast<int64_t>(PrivateRoom::kPlaying)));
    if (!room) return ErrorMessage("ルームが見つかりませんでした。#n検索IDを確認してください。");
    return EntryOf(call, *room, call.ownId);
}

const Routes kRoutes{
    {"/battle/private/create_room.php", CreateRoom},
    {"/battle/private/check_password.php", CheckPassword},
    {"/battle/private/join.php", Join},
    {"/battle/private/get_room_data.php", RoomData},
    {"/battle/private/set_deck_data.php", SetDeck},
    {"/battle/private/ready.php", Ready},
    {"/battle/private/battle_start.php", BattleStart},
    {"/battle/private/leave.php", Leave},
    {"/battle/private/search_re_entry.php", SearchReEntry},
    {"/battle/private/reset.php", Reset},
    {"/battle/private/invite.php", Invite},
    {"/battle/private/invite_cancel.php", InviteCancel},
    {"/battle/private/get_list.php", GetList},
    {"/battle/private/search.php", Search},
};

}  // namespace

// Finds a room in any state, also one that is over, so callers who need a live one have to check
// the state themselves.
std::optional<PrivateRoom> FindPrivateRoom(Database& db, const std::string& roomId) {
    return FirstRoom(db.Rows("SELECT * FROM private_room WHERE room_id = ?", roomId));
}

// Finds the live room that the player hosts, plays in or watches. The member rows of a host's last
// finished room are kept, so without the condition on the state a player would still seem to be in
// it.
std::optional<PrivateRoom> FindPrivateRoomOf(Call& call, uint32_t ownId) {
    return FirstRoom(
        call.db.Rows("SELECT r.* FROM private_room r JOIN private_room_member m ON m.room_id = r.room_id "
                     "WHERE m.own_id = ? AND r.state <= ? ORDER BY r.made DESC, r.rowid DESC LIMIT 1",
                     ownId, static_cast<int64_t>(PrivateRoom::kPlaying)));
}

// Says that the id belongs to a private room, not that the room is live: a finished room counts
// until its row is deleted.
bool IsPrivateRoom(Database& db, const std::string& roomId) {
    return db.Value("SELECT 1 FROM private_room WHERE room_id = ?", roomId).has_value();
}

bool IsPrivateRoomMember(Database& db, const std::string& roomId, uint32_t ownId) {
    return db
        .Value(
            "SELECT 1 FROM private_room r JOIN private_room_member m ON m.room_id = r.room_id "
            "WHERE r.room_id = ? AND m.own_id = ? AND r.state <= ?",
            roomId, ownId, static_cast<int64_t>(PrivateRoom::kPlaying))
        .has_value();
}

// Returns the own id of the guest who lost the seat, or 0 when nothing was changed: the room is
// over or unknown, the caller is not its host, the seat is empty or the battle is on. The relay is
// not called from here, so whoever calls this learns from the result whom to take out. The
// returned id comes from the copy read before the seat was freed.
uint32_t SendGuestAway(Database& db, const std::string& roomId, uint32_t hostOwnId) {
    Database::Transaction transaction(db);
    const std::optional<PrivateRoom> room = FindPrivateRoom(db, roomId);
    if (!room || !room->IsLive() || room->hostOwnId != hostOwnId || room->clientOwnId == 0 ||
        room->state == PrivateRoom::kPlaying) {
        return 0;
    }
    db.Run("DELETE FROM private_room_member WHERE room_id = ? AND own_id = ?", roomId, room->clientOwnId);
    FreeGuestSeat(db, roomId);
    transaction.Commit();
    return room->clientOwnId;
}

// A win adds one to the winner's count, say from 2 to 3, and any other result changes nothing. The
// room has to be in kPlaying still, and a watcher's result is ignored. The state is left as it is;
// the new count is carried on when the host makes its next room for the same guest.
void SettlePrivateBattle(Call& call, uint32_t ownId, BattleResult result) {
    if (result != BattleResult::kWin) return;
    const std::optional<PrivateRoom> room = FindPrivateRoomOf(call, ownId);
    if (!room || room->state != PrivateRoom::kPlaying || !room->IsPlayer(ownId)) return;
    SetRoom(call, room->roomId, room->hostOwnId == ownId ? "host_win_cnt" : "client_win_cnt",
            (room->hostOwnId == ownId ? room->hostWinCnt : room->clientWinCnt) + 1);
}

}  // namespace veltrune::server
