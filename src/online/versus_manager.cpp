/*
 * Runs an online battle around the realtime client: random matching, the report of the result,
 * interruption and return, and watching. HTTP replies decide what happens next, while the client
 * carries the live messages, so many steps start in one and finish in a callback of the other. The
 * client may be replaced or dropped between the two, which is why callbacks test it again, and why
 * a serial number marks which matching a reply belongs to. The own and enemy ids set from the
 * matching data tell players from watchers and steer the handling of left players and held moves.
 * For a watcher, received moves can be kept in a stack and delivered when its battle is ready for
 * them.
 */
#include "online/versus_manager.h"

#include <algorithm>

#include "battle/events/field_event_manager.h"
#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/data_manager.h"
#include "data/master/event_master.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_records.h"
#include "engine/base/log.h"
#include "framework/layer_utils.h"
#include "framework/popup/common_popups.h"
#include "framework/scene/scene_base.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "net/track_event.h"
#include "net/user_agent.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kTimeOutText[] = "通信がタイムアウトしました\nタイトル画面に移動します。";

uint32_t LocalOwnId() { return UserData::Instance().GetValue()->_ownId; }

// Read from the stored user record, so it is as fresh as the last reply that carried
// "user_battle". Empty stands for no room, and the cancel requests are skipped then.
std::string BattleRoomId() { return UserBattle::Instance().GetValue()->_roomId; }

// Both layers are set before opening, so the popup does not first appear behind the scene.
void OpenPopupOnSystemLayer(const Ref<PopupBase>& popup, Action onClosed) {
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
}

// Never returns null: text that is not a JSON object throws. The owner's id comes back through
// ownId. A caller that does not want the event passes null for eventId; otherwise a deck without
// "event_id" gives 0.
std::shared_ptr<const UserDeckValue> DeckOf(const std::string& text, uint32_t& ownId, uint32_t* eventId) {
    const std::optional<Json> data = ParseJson(text);
    if (!data || !data->is_object()) throw FormatError("a deck is not a JSON object");
    auto deck = std::make_shared<UserDeckValue>();
    deck->SetData(*data);
    ownId = NumberAt<uint32_t>(*data, "own_id");
    if (eventId) *eventId = HasMember(*data, "event_id") ? NumberAt<uint32_t>(*data, "event_id") : 0;
    return deck;
}

}  // namespace

// Identity and state

bool VersusManager::IsPlayableUser() const {
    // Against an NPC the ids are not compared at all. Otherwise _userOwnId is the player whose
    // side is shown: a player finds its own id there, a watcher the id of the player it watches.
    if (BattleManager::Instance().IsNPC()) return true;
    return _userOwnId == LocalOwnId();
}

// Clears what the previous battle left behind. The client, the ids and the watcher record stay,
// since matching has set them up before the battle begins.
void VersusManager::BeginBattle() {
    _isEnemyInterrupt = false;
    _supportEventStack.reset();
    _sendMethodCnt = 0;
    _isNoResult = false;
}

bool VersusManager::IsConnectionOut() const {
    // This machine has no way to tell that the network is gone other than the silence of the room.
    return _onlinemultiClient && _onlinemultiClient->IsConnectionOut();
}

// Returns a reference into the client, or to a member list when there is none, so callers can
// always read and change a list. Do not keep it across a change of client.
std::deque<ReceiveData>& VersusManager::GetWaitReceiveList() {
    if (_onlinemultiClient) return _onlinemultiClient->GetWaitReceiveList();
    return _noClientReceiveList;
}

// Pairs with Resume: after this the client must not receive until Resume or another call allows it
// again.
void VersusManager::HoldReceived() {
    if (_onlinemultiClient) _onlinemultiClient->SetIsCanReceive(false);
}

void VersusManager::Resume() {
    if (_onlinemultiClient) _onlinemultiClient->SetIsCanReceive(true);
}

void VersusManager::SetNowLoading() {
    // Replaces a display that is already up, where the private room's version keeps it. Both use
    // the same member, so either removal takes down the other's display.
    RemoveNowLoading();
    _nowLoading = NowLoading::Show();
}

void VersusManager::RemoveNowLoading() {
    if (_nowLoading) _nowLoading->DestroySceneObject();
    _nowLoading = nullptr;
}

// Random matching

void VersusManager::CreateClient(Action lobbyJoined) {
    _onlinemultiClient = OnlineMultiClient::Create(OnlineMultiClient::ClientKind::kVersus, [lobbyJoined] {
        lobbyJoined();
        return true;
    });
}

// Starts a matching and remembers which object and methods the later room messages are addressed
// to. Each call raises the serial, and callbacks carry their own copy: if the first matching has 1
// and the player cancels and starts again, the serial is 2 and everything still arriving with 1 is
// ignored.
void VersusManager::RandomMatchingRequest(BattleKind kind, uint32_t deckNo, const std::string& objectName,
                                          const std::string& joinMethodName, const std::string& hostMethodName,
                                          const std::string& successMethodName) {
    _watcherData.reset();
    EndBattleOperationHook();
    _isMatchingCancelled = false;
    const int serial = ++_matchingSerial;
    _matchingMethodkSceneObjectName = objectName;
    _matchingJoinMethodName = joinMethodName;
    _matchingHostMethodName = hostMethodName;
    _matchingSuccessMethodName = successMethodName;
    CreateClient([this, kind, deckNo, serial] {
        // The lobby of an earlier client may be joined late; posting then would ask the server for
        // a second match.
        if (serial != _matchingSerial) return;
        _battleKind = kind;
        Json body{{"kind", static_cast<int>(kind)},
                  {"deck_no", deckNo},
                  {"version", QvrPlayerSettings::GetApplicationVersion()}};
        if (kind == BattleKind::kEvent) body["event_id"] = EventMaster::Instance().GetOpenEventID();
        SetNowLoading();
        HttpManager::Instance().Post("/battle/matching.php", body, [this, serial](const Json& reply) {
            return CallbackRandomMatchingRequest(reply, serial);
        });
    });
    // If the link drops once the server has assigned a room, the server is told to cancel it.
    // Cancel() puts its own callback in this place.
    _onlinemultiClient->SetDisConnectCallback([] {
        if (!BattleRoomId().empty()) HttpManager::Instance().Post("/battle/cancel.php", Json::object());
        return true;
    });
}

// Acts on the server's answer in a fixed order: outdated reply, refusal, cancelled by the player,
// and last the room itself. State 3 joins a room that exists, state 1 opens one and waits for an
// opponent.
bool VersusManager::CallbackRandomMatchingRequest(const Json& reply, int serial) {
    if (serial != _matchingSerial) {
        // The player cancelled and started another matching while this one was on its way. The newer request has
        // told the server; joining this room, or cancelling, would now undo the newer one.
        Log::Info("Dropped the reply of an earlier matching");
        return true;
    }
    if (HasMember(reply, "not_join")) {
        RemoveNowLoading();
        // Copied first, so the handler may replace or clear the member while it runs. When one is
        // set, it takes the place of the popup.
        if (const Action notJoin = _notJoinCallback) {
            notJoin();
            return true;
        }
        const Ref<CommonPopup> popup = CommonPopup::Create(TextAt(reply, "not_join"));
        popup->SetCloseEndCallback(
            [] { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain); });
        popup->Open();
        return true;
    }
    const int state = NumberAt(reply, "state");
    const std::string roomId = TextAt(reply, "room_id");
    // Must be stored before the cancel check below: PostCancel reads the room id from this record
    // and sends nothing when it is empty.
    UserBattle::Instance().SetValue(reply.at("user_battle"));
    UserData::Instance().SetValue(reply.at("user_data"));
    // The player left while the server was finding the room: the server must hear of it, and nobody joins.
    if (_isMatchingCancelled || !_onlinemultiClient) {
        PostCancel(true);
        return true;
    }
    switch (state) {
        case 3:
            RemoveNowLoading();
            // Joining has two outcomes. On success the host is told this player's id, provided the
            // client still exists and has no error; on failure the popup about a missing room
            // opens and the client is dropped.
            _onlinemultiClient->JoinRoom(
                roomId,
                [this] {
                    if (_onlinemultiClient && !_onlinemultiClient->IsError()) {
                        RPC(OnlineMultiClient::SendTarget::kHost, _matchingJoinMethodName,
                            _matchingMethodkSceneObjectName, Json{{"own_id", LocalOwnId()}});
                    }
                    return true;
                },
                [this] {
                    PrivateBattleRoomJoinFailure();
                    return true;
                });
            return true;
        case 1:
            // The server is told of the room after it exists in the realtime service, and the
            // loading display stays until the server has answered.
            _onlinemultiClient->CreateRoom(roomId, [this] {
                HttpManager::Instance().Post("/battle/state_update.php", Json::object(), [this](const Json&) {
                    RemoveNowLoading();
                    return true;
                });
                return true;
            });
            return true;
        default: return false;
    }
}

void VersusManager::SendMatchingHostRequest() {
    // Uses the names given to RandomMatchingRequest, as the success message below does, so a
    // matching must have been started first.
    RPC(OnlineMultiClient::SendTarget::kOtherBuffered, _matchingHostMethodName, _matchingMethodkSceneObjectName,
        std::nullopt);
}

void VersusManager::SendMatchingSuccessRequest() {
    RPC(OnlineMultiClient::SendTarget::kAll, _matchingSuccessMethodName, _matchingMethodkSceneObjectName, std::nullopt);
}

// The callback is kept in a member, so if this is called again before the reply, the later
// callback gets the data.
void VersusManager::GetMatchingDataRequest(MatchingDataDelegate callback) {
    _getMatchingDataCallback = std::move(callback);
    SetNowLoading();
    HttpManager::Instance().Post("/battle/get_matching_data.php", Json::object(), [this](const Json& reply) {
        RemoveNowLoading();
        MatchingResponseData data = ParseMatchingData(reply);
        const auto user = UserData::Instance().GetValue();
        // The reply has no name for the own side, so it is filled in from the local user record.
        data._myName = user->_name;
        if (data._eventId != 0) {
            // Splits event entries by login count: for event 5, a count of 1 sends
            // "event_5_first_user" and a count of 2 or more sends "event_5_keep_user". An event id
            // of 0 means no event and sends nothing.
            const std::string who = user->_loginCnt < 2 ? "_first_user" : "_keep_user";
            TrackEvent::TrackEventSend("event_" + std::to_string(data._eventId) + who, 1);
        }
        if (static_cast<int>(_battleKind) > 0) {
            TrackEvent::TrackEventSend("battle_kind" + std::to_string(static_cast<int>(_battleKind)), 1);
        }
        if (const MatchingDataDelegate deliver = _getMatchingDataCallback) deliver(data);
        return true;
    });
}

// Shared by players and watchers. Besides building the result it sets the own and enemy ids, taken
// from inside the two decks. _myName is left to the caller, because its source differs between the
// two.
VersusManager::MatchingResponseData VersusManager::ParseMatchingData(const Json& reply) {
    MatchingResponseData data;
    data._firstFlg = NumberAt(reply, "first_flg") != 0;
    uint32_t userOwnId = 0, enemyOwnId = 0;
    data._myDeckData = DeckOf(TextAt(reply, "my_deck_data"), userOwnId, &data._eventId);
    data._enemyDeckData = DeckOf(TextAt(reply, "enemy_deck_data"), enemyOwnId, nullptr);
    data._mySkinId = NumberAt<uint32_t>(reply, "my_skin_id");
    data._enemySkinId = NumberAt<uint32_t>(reply, "enemy_skin_id");
    data._enemyName = TextAt(reply, "enemy_name");
    data._enemyRankId = NumberAt<uint32_t>(reply, "enemy_rank_id");
    data._enemyWinCnt = NumberAt<uint32_t>(reply, "enemy_victory_num");
    data._randomSeed = NumberAt<int32_t>(reply, "random_seed");
    // Assigned last, so a malformed deck, which throws above, leaves the previous ids in place.
    _userOwnId = userOwnId;
    _enemyOwnId = enemyOwnId;
    return data;
}

// Ends a matching at any stage. If the server's reply is still on its way, the flag makes that
// reply send the cancel request; if the room is known, the disconnect callback sends it.
void VersusManager::Cancel(bool setSearchable) {
    RemoveNowLoading();
    _isMatchingCancelled = true;
    if (!_onlinemultiClient) return;
    // Has to be set before DisConnect, since it replaces the callback installed by
    // RandomMatchingRequest and carries the caller's choice about being searchable.
    _onlinemultiClient->SetDisConnectCallback([this, setSearchable] {
        PostCancel(setSearchable);
        return true;
    });
    _onlinemultiClient->DisConnect();
}

void VersusManager::PostCancel(bool setSearchable) {
    // Without a room there is nothing for the server to cancel.
    if (BattleRoomId().empty()) return;
    HttpManager::Instance().Post("/battle/cancel.php", {{"set_searchable", setSearchable ? "1" : "0"}});
}

// The room's members

void VersusManager::SetOtherPlayerJoinCallback(PlayerCallback callback) {
    if (!_onlinemultiClient) return;
    _onlinemultiClient->SetOtherUserJoinCallback([callback](const std::string& name) {
        const std::optional<uint32_t> ownId = TryParse<uint32_t>(name);
        // Names that are not numbers are ignored. An empty callback may be passed and makes the
        // handler do nothing.
        if (callback && ownId) callback(*ownId);
        return true;
    });
}

void VersusManager::SetOtherPlayerLeaveCallback(PlayerCallback callback) {
    if (!_onlinemultiClient) return;
    // An empty callback takes the handler off the client instead of wrapping it.
    if (!callback) return _onlinemultiClient->SetOtherUserLeaveCallback(nullptr);
    _onlinemultiClient->SetOtherUserLeaveCallback([callback](const std::string& name) {
        if (const std::optional<uint32_t> ownId = TryParse<uint32_t>(name)) callback(*ownId);
        return true;
    });
}

// Result

void VersusManager::BattleEnd(BattleResult result, bool ownRetire, CardClass playerClass, BattleEndDelegate callback) {
    // After the end the opponent is free to leave, and that must no longer be reported as leaving
    // a running battle.
    if (_onlinemultiClient) _onlinemultiClient->SetOtherUserLeaveCallback(nullptr);
    // A watcher has no result to report: it leaves the room, and the callback runs at once with
    // kNone and no rewards.
    if (!IsPlayableUser()) {
        RealtimeDisconnect();
        if (callback) callback(BattleResult::kNone, 0, nullptr, nullptr);
        return;
    }
    const PlayerData& player = *PlayerData::GetPlayerData(PlayerCamp::kMy);
    Json body{{"result", static_cast<int>(result)},
              {"own_retire", ownRetire ? 1 : 0},
              {"class_id", static_cast<int>(playerClass)},
              {"soul", player.GetSoul()},
              {"totality", BattleTotalityManager::Instance().MakeRequestParam()},
              {"turn_cnt", BattleManager::Instance().GetTurnCnt()}};
    // Sent only if a card was played, so the server must accept a body without this field.
    if (player.isPlayedCard()) body["played_card"] = player.GetPlayedCardRequestParam();
    _isNoResult = false;
    PostBattleEnd(std::move(body), std::move(callback));
}

// Sends the result and repeats the same body for as long as the reply asks to wait. A
// "settle_wait" of 0 waits 1 second and one of 5 waits 5 seconds. Body and callback are copied
// into each round, so nothing depends on the first caller still being there.
void VersusManager::PostBattleEnd(Json body, BattleEndDelegate callback) {
    HttpManager::Instance().Post("/battle/battle_end.php", body, [this, body, callback](const Json& reply) {
        if (HasMember(reply, "settle_wait")) {
            // The battle is over but its result is not: the player sees that the game is waiting on the server.
            if (!_nowLoading) SetNowLoading();
            const Action again = [body, callback] { Instance().PostBattleEnd(body, callback); };
            // At least a second between asks, whatever the reply says, so that a wait never turns into a flood.
            const float wait = std::max(1.0f, static_cast<float>(NumberAt(reply, "settle_wait")));
            // The result screen waits for the answer; once it is gone, nobody does, and asking again would only load
            // the server. The realtime client may be gone already after a cut link, so it cannot be the timer.
            if (const Ref<BattleSceneManager> battle = BattleSceneManager::Current()) {
                battle->RealDelay(wait, again);
            } else if (_onlinemultiClient) {
                _onlinemultiClient->DelayMethod(again, wait);
            } else {
                // The chain ends here without calling the callback.
                RemoveNowLoading();
                Log::Warning("The result of the battle was still unsettled when nobody was left to wait for it");
            }
            return true;
        }
        RemoveNowLoading();
        DataManager::Instance().RewardFormatResponse(reply);
        UserBattle::Instance().SetValue(reply.at("user_battle"));
        UserSeason::Instance().SetValue(reply.at("user_season"));
        UserRank::Instance().SetValue(reply.at("user_rank"));
        UserClass::Instance().SetValue(reply.at("user_class"));
        UserVictory::Instance().SetValue(reply.at("user_victory"));
        UserEvent::Instance().SetValue(reply.at("user_event"));
        if (reply.contains("user_total_victory")) UserTotalVictory::Instance().SetValue(reply["user_total_victory"]);
        // A missing field becomes a null JSON value, so the callback receives something in either
        // case.
        const Json rewardOver = reply.contains("reward_over") ? reply["reward_over"] : Json();
        const Json questClear = reply.contains("quest_clear") ? reply["quest_clear"] : Json();
        const auto result = static_cast<BattleResult>(NumberAt(reply, "result", 0));
        _isNoResult = NumberAt(reply, "no_result", 0) != 0;
        if (reply.contains("after_rank_id")) TrackEvent::TrackEventSend("rank" + TextAt(reply, "after_rank_id"), 1);
        const auto classExp = NumberAt<uint32_t>(reply, "class_exp");
        // Leaving and reporting are put off together: the user records above are already stored
        // when the callback runs, and the room is left before it.
        const Action leave = [callback, result, classExp, rewardOver, questClear] {
            Instance().RealtimeDisconnect();
            if (callback) callback(result, classExp, rewardOver, questClear);
        };
        // The opponent must get the last moves, also those that a broken link held back, before the room is left.
        _onlinemultiClient ? _onlinemultiClient->Flush(leave) : leave();
        return true;
    });
}

// Interruption and return

void VersusManager::Interrupt() {
    // Runs first, while the link still stands. For a player, the time-out follows in a later
    // reply; RealtimeDisconnect keeps the client object, so that reply can still reach it unless
    // it has been destroyed meanwhile.
    DisconnectCallback();
    RealtimeDisconnect();
}

void VersusManager::RealtimeDisconnect() {
    if (!_onlinemultiClient) return;
    // Without this, an intended disconnect would run the handling of a lost link. The client
    // object itself is kept; DestroyClient is the one that gives it up.
    _onlinemultiClient->RemoveDisConnectCallback();
    _onlinemultiClient->DisConnect();
}

void VersusManager::DestroyClient() {
    // The member is emptied first, so nothing called during the teardown can reach the dying
    // client, and a second call does nothing.
    const Ref<OnlineMultiClient> client = std::exchange(_onlinemultiClient, nullptr);
    if (!client) return;
    client->RemoveDisConnectCallback();
    client->DisConnect();
    client->GetObject().Destroy();
}

bool VersusManager::DisconnectCallback() {
    const Ref<BattleSceneManager> battle = BattleSceneManager::Current();
    if (battle) {
        // Blocks further snapshots before anything else, so the state saved for a return is not
        // overwritten while the battle is being taken down.
        battle->SetSnapshotDisallow(true);
        if (BattleManager::Instance().IsSceneState(BattleManager::SceneState::kPreparation)) {
            // During preparation the time left for changing the hand is saved too, so that it is
            // at hand for a return.
            BattleSnapshotManager::SetHandChangeTime(battle->GetHandChangeRemainingTime());
        }
    }
    // With the network gone a request could not arrive, and a watcher's absence interrupts nobody,
    // so both go straight to the time-out. A player with a room reports the interruption first and
    // times out on the reply; a player without one does neither.
    if (IsConnectionOut() || IsWatcher()) {
        CallbackCancel(false);
    } else if (!BattleSnapshotManager::GetRoomId().empty()) {
        HttpManager::Instance().Post("/battle/interrupt.php", Json::object(), [this](const Json&) {
            CallbackCancel(false);
            return true;
        });
    }
    return true;
}

// Stops the battle's events, then ends the session: through the client's own time-out if there is
// one, otherwise with a popup that leads to the logo scene.
bool VersusManager::CallbackCancel(bool withDestroyClient) {
    FieldEventManager::Instance().EventCancel();
    FieldEventManager::DelInstance();
    // Must come after the deletion, because a setting made on the old manager would be lost with
    // it.
    FieldEventManager::Instance().SetEventAvailable(false);
    if (_onlinemultiClient) {
        _onlinemultiClient->TimeOut(withDestroyClient);
        return true;
    }
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(kTimeOutText, "");
    popup->DeleteAddButton();
    OpenPopupOnSystemLayer(popup, LogoSceneManager::ReplaceScene);
    return true;
}

void VersusManager::EndReconnection() {
    // Must come before DestroyClient, which empties the member and would leave nothing to call.
    if (_onlinemultiClient) _onlinemultiClient->EndReconnection();
    DestroyClient();
}

// Puts the client into battle mode: losing the link, its silence and its return each get their own
// handler. Needs an existing client and does nothing without one. Watchers are given no handler
// for a refused room.
void VersusManager::SetBattleDisConnectCallback(Action connectionOutCallback, Action reconnectCallback,
                                                Action roomRefusedCallback) {
    if (!_onlinemultiClient) return;
    if (!IsWatcher()) _onlinemultiClient->SetRoomRefusedCallback(std::move(roomRefusedCallback));
    _onlinemultiClient->SetDisConnectCallback([this] { return DisconnectCallback(); });
    _onlinemultiClient->SetConnectionOutCallback([this, connectionOutCallback] {
        // Moves that arrive while the link counts as lost must wait, or the battle would run on
        // under the caller's display.
        if (_onlinemultiClient) _onlinemultiClient->SetIsCanReceive(false);
        if (connectionOutCallback) connectionOutCallback();
    });
    _onlinemultiClient->SetReconnectCallback([this, reconnectCallback] {
        // A watcher has no seat to claim back: back in the room, it takes up the moves that the room hands it again.
        if (IsWatcher()) {
            if (reconnectCallback) reconnectCallback();
            return;
        }
        Restart(
            BattleRoomId(),
            [this, reconnectCallback](bool) {
                // The opponent is told of the return before the caller's callback takes the battle
                // up again.
                SendRestart();
                if (reconnectCallback) reconnectCallback();
            },
            nullptr);
    });
}

// Turns the server's flags into one state, tested in order. "nogame_flg" of 1 gives kNogame
// whatever else is set; "end_flg" of 0 with "to_restart_flg" of "1" gives kRestart. All else,
// including a missing "to_restart_flg", gives kForcedDefeat.
void VersusManager::RestartCheck(std::function<void(BattleRestartState)> callback, Action errorCallback) {
    const Json body{{"interrupt_time", std::to_string(BattleSnapshotManager::GetInterruptTime())}};
    HttpManager::Instance().Post(
        "/battle/restart_check.php", body,
        [callback](const Json& reply) {
            if (!callback) return true;
            if (NumberAt(reply, "nogame_flg") > 0) {
                callback(BattleRestartState::kNogame);
            } else if (NumberAt(reply, "end_flg") < 1 && HasMember(reply, "to_restart_flg") &&
                       TextAt(reply, "to_restart_flg") == "1") {
                callback(BattleRestartState::kRestart);
            } else {
                callback(BattleRestartState::kForcedDefeat);
            }
            return true;
        },
        std::move(errorCallback));
}

void VersusManager::AskVerdictOnRefusedRejoin(std::function<void(BattleRestartState)> onEnd) {
    // Refusals can come in quick succession; the exchange lets the first one ask and turns the
    // others away until an answer or an error has arrived.
    if (std::exchange(_isRejoinVerdictAsked, true)) return;
    RestartCheck(
        [this, onEnd = std::move(onEnd)](BattleRestartState verdict) {
            // Cleared before onEnd, so that onEnd may lead to another question. A verdict of
            // kRestart is not passed on, since the battle is not over and rejoining can go on.
            _isRejoinVerdictAsked = false;
            if (verdict != BattleRestartState::kRestart) onEnd(verdict);
        },
        [this] { _isRejoinVerdictAsked = false; });
}

// Claims the seat in a running battle back from the server. Both answers are compared as text with
// "1", so any other value means no; the reply also says whether this player is the room's host.
void VersusManager::Restart(const std::string& roomId, std::function<void(bool canRestart)> callback,
                            Action errorCallback) {
    HttpManager::Instance().Post(
        "/battle/restart.php", {{"room_id", roomId}},
        [this, callback](const Json& reply) {
            const bool canRestart = TextAt(reply, "can_restart") == "1";
            const bool isHost = TextAt(reply, "room_host") == "1";
            if (callback) callback(canRestart);
            _isPrivateBattleHost = isHost;
            return true;
        },
        std::move(errorCallback));
}

void VersusManager::RestartJoin(Action callback, Action failureCallback) {
    DestroyClient();
    _onlinemultiClient = OnlineMultiClient::CreateForResume(OnlineMultiClient::ClientKind::kVersus, std::move(callback),
                                                            std::move(failureCallback));
    // The new client starts with receiving held, so moves wait until the battle has been restored
    // and Resume is called.
    _onlinemultiClient->SetIsCanReceive(false);
}

void VersusManager::InterruptEnemy(std::function<void(int limitCount)> callback) {
    if (BattleSnapshotManager::GetRoomId().empty()) return;
    // Set before the request, so the battle knows of the interruption at once; the allowed time
    // arrives later through the callback. BeginBattle clears it.
    _isEnemyInterrupt = true;
    HttpManager::Instance().Post("/battle/interrupt_enemy.php", Json::object(), [callback](const Json& reply) {
        const int limitCount = NumberAt(reply, "limit_count");
        if (callback) callback(limitCount);
        return true;
    });
}

void VersusManager::ReportViolation(const std::string& why) {
    if (BattleSnapshotManager::GetRoomId().empty()) return;
    HttpManager::Instance().Post("/battle/violation.php",
                                 {{"room_id", BattleSnapshotManager::GetRoomId()}, {"reason", why}});
}

void VersusManager::EnemyRestartCheck(ReplyCallback callback) {
    HttpManager::Instance().Post("/battle/enemy_restart_check.php", {{"room_id", BattleSnapshotManager::GetRoomId()}},
                                 [callback](const Json& reply) {
                                     if (callback) callback(reply);
                                     return true;
                                 });
}

void VersusManager::IsPlayerInterrupted(ReplyCallback callback) {
    HttpManager::Instance().Post("/battle/private/is_player_interrupted.php", Json::object(),
                                 [callback](const Json& reply) {
                                     // Called without a test for null, so a callback must be
                                     // given.
                                     callback(reply);
                                     return true;
                                 });
}

void VersusManager::GetPlayerRestartLimitTime(std::function<void(int waitTime)> callback) {
    HttpManager::Instance().Post("/battle/private/get_restart_limit.php", Json::object(),
                                 [callback](const Json& reply) {
                                     const int waitTime = NumberAt(reply, "wait_time");
                                     if (callback) callback(waitTime);
                                     return true;
                                 });
}

// Refreshes the stored battle record, from which the room id is read, without telling any caller
// when it is done.
void VersusManager::LoginCheck() {
    HttpManager::Instance().Post("/battle/login_check.php", Json::object(), [](const Json& reply) {
        UserBattle::Instance().SetValue(reply.at("user_battle"));
        return true;
    });
}

void VersusManager::OnApplicationPause() {
    // Paired with OnApplicationResume; without a client both do nothing.
    if (_onlinemultiClient) _onlinemultiClient->SetReceiveWaitState();
}

void VersusManager::OnApplicationResume() {
    if (_onlinemultiClient) _onlinemultiClient->ResumeReceiveWaitState();
}

void VersusManager::OpenDebugPopup(const std::string& message, Action onClosed) {
    const Ref<CommonPopup> popup = CommonPopup::Create("[DEBUG]\n" + message);
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
}

// Watching

bool VersusManager::WatcherData::LeavePlayer(uint32_t ownId) {
    const VersusManager& versus = VersusManager::Instance();
    if (ownId == versus.GetUserOwnId()) {
        _isUserLeft = true;
    } else if (ownId == versus.GetEnemyOwnId()) {
        _isEnemyLeft = true;
    }
    return IsBothPlayerLeft();
}

// Undoes LeavePlayer for a player who comes back, so a leave and return of one does not add up
// with a later leave of the other.
void VersusManager::WatcherData::ResumePlayer(uint32_t ownId) {
    const VersusManager& versus = VersusManager::Instance();
    if (ownId == versus.GetUserOwnId()) {
        _isUserLeft = false;
    } else if (ownId == versus.GetEnemyOwnId()) {
        _isEnemyLeft = false;
    }
}

void VersusManager::MakeWathcerData(uint32_t watchingOwnId) {
    if (watchingOwnId == 0) {
        _watcherData.reset();
        return;
    }
    // Builds a new record in place of an existing one, so nothing noted about an earlier watch
    // carries over.
    _watcherData.emplace(watchingOwnId);
}

void VersusManager::GetWatchingDataRequest(uint32_t ownId, MatchingDataDelegate callback) {
    _getWatchingDataCallback = std::move(callback);
    SetNowLoading();
    HttpManager::Instance().Post("/battle/get_watching_data.php", {{"watching_own_id", ownId}},
                                 [this](const Json& reply) {
                                     MatchingResponseData data = ParseMatchingData(reply);
                                     // Taken from the reply, because the local user record holds
                                     // the watcher's own name and not that of the watched player.
                                     data._myName = TextAt(reply, "my_name");
                                     RemoveNowLoading();
                                     if (const MatchingDataDelegate deliver = _getWatchingDataCallback) deliver(data);
                                     return true;
                                 });
}

void VersusManager::BeginBattleOperationHook() {
    _battleOperationStack = std::make_shared<BattleOperationStack>();
    // The stack is tied to the client of this moment; after a change of client a new hook is
    // needed, which WatchFromTheStart checks with IsHookedTo.
    _battleOperationStack->BeginOperationHook(_onlinemultiClient);
}

void VersusManager::WatchFromTheStart() {
    // The moves come live, but a spectator whose frames fall behind the players' would drop those of a turn that it
    // has not reached yet: they wait here for it. What the room said while its data was on its way, the players'
    // readiness or the start of the battle among it, is received now.
    if (!_battleOperationStack || !_battleOperationStack->IsHookedTo(_onlinemultiClient)) BeginBattleOperationHook();
    const std::shared_ptr<BattleOperationStack> stack = _battleOperationStack;
    for (const ReceiveData& data : stack->GoLiveFromTheStart()) {
        // A message delivered in the previous round may have ended the hook, started another or
        // dropped the client. The remaining ones then belong to a watch that is over and must not
        // be delivered. The local copy keeps the stack alive for the comparison.
        if (!_onlinemultiClient || stack != _battleOperationStack) return;
        // Empty text means that the message had no parameter, so it is handed on as none and not
        // as an empty string.
        const std::optional<std::string> param =
            data._paramJsonString.empty() ? std::nullopt : std::optional(data._paramJsonString);
        _onlinemultiClient->SendRecieve(std::to_string(data._senderOwnId), data._sceneObjectName, data._methodName,
                                        param);
    }
}

void VersusManager::EndBattleOperationHook() {
    // The member is emptied before the hook ends, so code run by EndOperationHook finds no active
    // stack, and calling this without a hook is harmless.
    if (const std::shared_ptr<BattleOperationStack> stack = std::exchange(_battleOperationStack, nullptr)) {
        stack->EndOperationHook();
    }
}

// A delivered message may end the hook; the stack lives until the call returns.

void VersusManager::TryTradeBattleOperation() {
    if (const std::shared_ptr<BattleOperationStack> stack = _battleOperationStack) {
        stack->TryTradeOperation(_userOwnId, _enemyOwnId);
        // Once no held move is left, later ones can be received directly. The comparison comes
        // first because a delivered move may have replaced the stack, and the old one must not go
        // live then.
        if (stack == _battleOperationStack && stack->IsEmpty()) stack->GoLive();
    }
}

// Follows the same pattern as TryTradeBattleOperation, but releases moves according to the player
// whose turn id is passed in, and goes live when the stack has run empty.
void VersusManager::TryUpdateBattleOperation(uint32_t activeOwnId) {
    if (const std::shared_ptr<BattleOperationStack> stack = _battleOperationStack) {
        stack->TryUpdateOperation(activeOwnId);
        if (stack == _battleOperationStack && stack->IsEmpty()) stack->GoLive();
    }
}

}  // namespace veltrune
