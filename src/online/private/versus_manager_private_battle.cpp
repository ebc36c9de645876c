/*
 * Drives a private battle room from creation or joining to the return after a battle. Each step is
 * an HTTP request to the server, and its reply updates the shared state: host role, ready flags,
 * own and enemy ids, and the leaving flag. The realtime client then creates or joins the room
 * itself and carries short named messages between the members. A host runs one chain, the lobby,
 * then the server's room, then the realtime room; a guest or watcher first asks to join, then
 * enters the room, then fetches its data. Once leaving begins, most later requests and every room
 * message are dropped without an error.
 */
#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/layer_utils.h"
#include "framework/popup/common_popups.h"
#include "framework/string_extension.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "online/online_multi_client.h"
#include "online/private/private_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/title_scene_manager.h"

namespace veltrune {
namespace {

using Target = OnlineMultiClient::SendTarget;

// The receiving object's name that goes with every message of the room; the method name sent
// beside it picks the handler.
constexpr char kSceneObject[] = "SceneManager";

/// A deck row that travels as JSON text; empty and "{}" stand for none.
std::shared_ptr<const UserDeckValue> DeckOf(const std::string& deckData) {
    // Both "" and "{}" give null, so callers must allow for a missing deck. Text such as "[1]"
    // parses but is not an object, so it throws a FormatError instead of passing for "no deck".
    if (deckData.empty() || deckData == "{}") return nullptr;
    const std::optional<Json> row = ParseJson(deckData);
    if (!row || !row->is_object()) throw FormatError("a deck that is not a JSON object");
    auto deck = std::make_shared<UserDeckValue>();
    deck->SetData(*row);
    return deck;
}

}  // namespace

// Fills one side of the room from the reply's separate fields. The deck comes as text and goes
// through DeckOf, so a player who has not chosen yet ends up with a null deck, while malformed
// text throws out of this call.
void VersusManager::PrivateBattlePlayerData::Assign(std::string playerName, uint32_t playerRankId,
                                                    const std::string& deckData, int32_t playerWinCnt) {
    name = std::move(playerName);
    rankId = playerRankId;
    winCnt = playerWinCnt;
    deck = DeckOf(deckData);
}

// Requests

void VersusManager::ShowPrivateBattleLoading() {
    // A single display serves all overlapping steps. Joining shows it in PrivateBattleJoinRequest
    // and again in PrivateBattleRoomJoin, but the second call finds it present and adds nothing,
    // so one removal is enough at the end.
    if (!_nowLoading) _nowLoading = NowLoading::Show();
}

void VersusManager::RemovePrivateBattleLoading() {
    // The member is emptied before the object is destroyed, so a second removal finds null and
    // does nothing.
    if (const Ref<NowLoading> loading = std::exchange(_nowLoading, nullptr)) loading->DestroySceneObject();
}

// Replaces any earlier client. The old one goes through DisconnectPrivateBattleClient first, which
// takes off its callback, so dropping it is not mistaken for a lost connection.
void VersusManager::MakePrivateBattleClient(OnlineMultiClient::NetworkingCallback lobbyJoined) {
    DisconnectPrivateBattleClient();
    _onlinemultiClient = OnlineMultiClient::Create(OnlineMultiClient::ClientKind::kVersus, std::move(lobbyJoined));
    // Reached when the link drops without this class asking for it; an intended disconnect removes
    // this callback beforehand.
    _onlinemultiClient->SetDisConnectCallback([] {
        Instance().PrivateBattleUnexpectedLeave();
        return true;
    });
}

void VersusManager::DisconnectPrivateBattleClient() {
    // The order matters. Emptying the member first means that anything run by the disconnect sees
    // no client, and removing the callback before DisConnect keeps an intended leave from opening
    // the popup about a lost connection.
    const Ref<OnlineMultiClient> client = std::exchange(_onlinemultiClient, nullptr);
    if (!client) return;
    client->RemoveDisConnectCallback();
    client->DisConnect();
}

// The server is told first and the popup opens from its reply, when the client is already gone.
// The popup's extra button is removed, and closing it leads to the title.
void VersusManager::PrivateBattleUnexpectedLeave() {
    PrivateBattleLeave([] {
        const Ref<CommonButtonPopup> popup =
            CommonButtonPopup::Create("通信が切断されました。\n\nタイトル画面に戻ります。", "");
        popup->DeleteAddButton();
        popup->SetCloseEndCallback([] { TitleSceneManager::ForceReplaceScene(); });
        popup->Open();
    });
}

void VersusManager::PrivateBattleRoomCreateRequest(const std::string& password, bool isCreateWatch,
                                                   uint32_t clientOwnId, PrivateRoomCreateCallback successCallback,
                                                   Action refusedCallback) {
    _watcherData.reset();
    EndBattleOperationHook();
    _privateRoomCreateSuccessCallback = std::move(successCallback);
    _privateRoomCreateRefusedCallback = std::move(refusedCallback);
    // State of an earlier room must not leak into this one. The leaving flag matters most: while
    // it stands, the deck, ready and room data requests return at once and no message is sent. A
    // host id of 0 means not known yet.
    _isPrivateBattleHostReady = false;
    _isPrivateBattleClientReady = false;
    _isPrivateBattleLeaving = false;
    _privateBattleRoomHostOwnId = 0;
    MakePrivateBattleClient([password, isCreateWatch, clientOwnId] {
        VersusManager& self = Instance();
        // Kept for ReturnToPrivateBattleRoom, which hands the same password and watch setting back
        // to the scene after a battle.
        self._privateBattlePassword = password;
        self._isPrivateBattleWatchable = isCreateWatch;
        Json param{{"password", password}, {"is_watch", isCreateWatch}};
        // With an id of 0 the field is left out of the request altogether.
        if (clientOwnId != 0) param["client_own_id"] = clientOwnId;
        self.ShowPrivateBattleLoading();
        HttpManager::Instance().Post("/battle/private/create_room.php", param,
                                     [](const Json& reply) { return Instance().OnPrivateRoomCreated(reply); });
        return true;
    });
}

// Handles the server's answer before any realtime room exists. A refusal counts as handled and
// returns true; false is returned when the reply has no room id or the client was dropped while
// the request was under way.
bool VersusManager::OnPrivateRoomCreated(const Json& reply) {
    if (HasMember(reply, "error_message")) {
        // There is no room to wait in: the player goes back to where rooms are made.
        RemovePrivateBattleLoading();
        // Goes before the popup, so no client of the refused room is left behind while the player
        // reads the message.
        DisconnectPrivateBattleClient();
        const Ref<CommonPopup> popup =
            CommonPopup::Create(StringExtension::ReplaceNewLine(TextAt(reply, "error_message")));
        // In front of the room's screen, which is still being laid out.
        popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
        popup->SetLayerAllChildren(LayerKind::kSystemUI);
        popup->SetCloseEndCallback(
            [] { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus); });
        popup->Open();
        // Runs as soon as the popup is opened, not when it is closed; the change of scene belongs
        // to the close callback.
        Call(_privateRoomCreateRefusedCallback);
        return true;
    }
    const std::string roomId = TextAt(reply, "room_id");
    const std::string searchId = TextAt(reply, "search_id");
    const auto winCnt = NumberAt<int32_t>(reply, "win_cnt");
    const std::shared_ptr<const UserDeckValue> deck =
        HasMember(reply, "deck_data") ? DeckOf(TextAt(reply, "deck_data")) : nullptr;
    // Checked before the user records are stored, so a reply without a room leaves them and the
    // host flag as they were.
    if (roomId.empty()) return false;
    UserBattle::Instance().SetValue(reply.at("user_battle"));
    UserVictory::Instance().SetValue(reply.at("user_victory"));
    _isPrivateBattleHost = true;
    if (!_onlinemultiClient) return false;
    // The server's room id names the realtime room. Search id, win count and deck are copied into
    // the callback because the reply no longer exists when the room is ready. Join and leave
    // callbacks are installed before the success callback, so they are in place when the scene
    // takes over.
    _onlinemultiClient->CreateRoom(roomId, [searchId, winCnt, deck] {
        VersusManager& self = Instance();
        self.SetPrivateRoomMemberActions();
        self.RemovePrivateBattleLoading();
        Call(self._privateRoomCreateSuccessCallback, searchId, winCnt, deck);
        return true;
    });
    return true;
}

// First half of joining: asks the server for permission and stops there. The realtime room is
// entered by PrivateBattleRoomJoin, so the loading display is deliberately left up on success and
// comes down here only on refusal.
void VersusManager::PrivateBattleJoinRequest(const std::string& roomId, uint32_t watchingOwnId, Action successCallback,
                                             Action refusedCallback) {
    // A guest must not keep the watcher record of an earlier watch, nor the moves that it held.
    _watcherData.reset();
    EndBattleOperationHook();
    // Must follow the reset above and precede the request, because the request reads IsWatcher()
    // once the lobby is joined. An id of 0 means joining as a player.
    if (watchingOwnId != 0) MakeWathcerData(watchingOwnId);
    _privateBattleJoinRequestCallback = std::move(successCallback);
    _isPrivateBattleHostReady = false;
    _isPrivateBattleClientReady = false;
    _isPrivateBattleLeaving = false;
    _privateBattleRoomHostOwnId = 0;
    ShowPrivateBattleLoading();
    MakePrivateBattleClient([roomId, refusedCallback] {
        const Json param{{"room_id", roomId}, {"is_watcher", Instance().IsWatcher()}};
        HttpManager::Instance().Post("/battle/private/join.php", param, [refusedCallback](const Json& reply) {
            VersusManager& self = Instance();
            if (HasMember(reply, "error_message")) {
                self.RemovePrivateBattleLoading();
                self.DisconnectPrivateBattleClient();
                CommonPopup::Create(StringExtension::ReplaceNewLine(TextAt(reply, "error_message")))->Open();
                Call(refusedCallback);
                return true;
            }
            UserBattle::Instance().SetValue(reply.at("user_battle"));
            UserVictory::Instance().SetValue(reply.at("user_victory"));
            Call(self._privateBattleJoinRequestCallback);
            return true;
        });
        return true;
    });
}

// Second half of joining, which needs the client made by PrivateBattleJoinRequest. After entering,
// it fetches the room data and calls back with the own side first and the other side second. If
// leaving begins before that fetch, the success callback is never called.
void VersusManager::PrivateBattleRoomJoin(const std::string& roomId, PrivateRoomDataCallback successCallback,
                                          Action failureCallback) {
    ShowPrivateBattleLoading();
    if (!_onlinemultiClient) {
        PrivateBattleRoomJoinFailure();
        return Call(failureCallback);
    }
    _onlinemultiClient->JoinRoom(
        roomId,
        [successCallback] {
            Instance().GetPrivateRoomData(
                [successCallback](PrivateBattlePlayerData myself, PrivateBattlePlayerData opponent) {
                    VersusManager& self = Instance();
                    self.RemovePrivateBattleLoading();
                    // Installed before the scene gets its data, so that a member who comes or goes
                    // from then on is reported.
                    self.SetPrivateRoomMemberActions();
                    Call(successCallback, std::move(myself), std::move(opponent));
                });
            return true;
        },
        [failureCallback] {
            Instance().RemovePrivateBattleLoading();
            Instance().PrivateBattleRoomJoinFailure();
            Call(failureCallback);
            return true;
        });
}

// Both handlers go through Instance(), and they pass on the member's name, which is the own id
// written as text.
void VersusManager::SetPrivateRoomMemberActions() {
    if (!_onlinemultiClient) return;
    _onlinemultiClient->SetOtherUserJoinCallback(
        [](const std::string& playerName) { return Instance().CallbackPrivateBattleOtherUserJoin(playerName); });
    _onlinemultiClient->SetOtherUserLeaveCallback(
        [](const std::string& playerName) { return Instance().CallbackPrivateBattleOtherUserLeave(playerName); });
}

void VersusManager::GetPrivateRoomData(PrivateRoomDataCallback callback) {
    // The server no longer counts a player who has left among the room's members, and refuses whatever it asks.
    if (_isPrivateBattleLeaving) return;
    HttpManager::Instance().Post("/battle/private/get_room_data.php", Json::object(), [callback](const Json& reply) {
        VersusManager& self = Instance();
        PrivateBattlePlayerData host;
        PrivateBattlePlayerData client;
        const auto hostOwnId = NumberAt<uint32_t>(reply, "host_own_id");
        const auto clientOwnId = NumberAt<uint32_t>(reply, "client_own_id");
        host.Assign(TextAt(reply, "host_name"), NumberAt<uint32_t>(reply, "host_rank_id"),
                    TextAt(reply, "host_deck_data"), NumberAt<int32_t>(reply, "host_win_cnt"));
        client.Assign(TextAt(reply, "client_name"), NumberAt<uint32_t>(reply, "client_rank_id"),
                      TextAt(reply, "client_deck_data"), NumberAt<int32_t>(reply, "client_win_cnt"));
        // Only the value 1 counts as ready; both flags are replaced together, so they show one
        // moment of the server's state.
        self._isPrivateBattleHostReady = NumberAt<int>(reply, "is_host_ready") == 1;
        self._isPrivateBattleClientReady = NumberAt<int>(reply, "is_client_ready") == 1;
        self._privateBattleRoomHostOwnId = hostOwnId;
        // Decides whose view this machine takes. With host 11 and guest 22, player 11 and a
        // watcher of 11 both get user 11 and enemy 22; player 22 and a watcher of 22 get user 22
        // and enemy 11.
        const bool isHostSide = hostOwnId == DataManager::Instance().GetOwnId() || hostOwnId == self.WatchingOwnId();
        if (isHostSide) {
            self._userOwnId = hostOwnId;
            self._enemyOwnId = clientOwnId;
            // A watcher of the host shares the host's view but not the role, so it must not run
            // the host's steps.
            self._isPrivateBattleHost = !self.IsWatcher();
            callback(std::move(host), std::move(client));
        } else {
            self._userOwnId = clientOwnId;
            self._enemyOwnId = hostOwnId;
            self._isPrivateBattleHost = false;
            callback(std::move(client), std::move(host));
        }
        return true;
    });
}

void VersusManager::SetDeckDataRequest(const UserDeckValue& deckData) {
    if (_isPrivateBattleLeaving) return;
    ShowPrivateBattleLoading();
    HttpManager::Instance().Post(
        "/battle/private/set_deck_data.php", {{"deck_id", deckData._uId}}, [](const Json& reply) {
            VersusManager& self = Instance();
            UserData::Instance().SetValue(reply.at("user_data"));
            // Sent from the reply, so the others hear of the choice after the server has answered.
            // The message names the sender and does not carry the deck itself.
            self.SendPrivateRoomMessage(Target::kOther, "RecieveDeckSelected",
                                        Json{{"senderOwnId", DataManager::Instance().GetOwnId()}});
            self.RemovePrivateBattleLoading();
            return true;
        });
}

// Takes both ready flags from the server's reply, not just the own one, then tells the others. The
// handshake goes on from here only on the host; a guest's reply ends with the message.
void VersusManager::PrivateBattleReady() {
    if (_isPrivateBattleLeaving) return;
    ShowPrivateBattleLoading();
    HttpManager::Instance().Post("/battle/private/ready.php", Json::object(), [](const Json& reply) {
        VersusManager& self = Instance();
        self.RemovePrivateBattleLoading();
        self._isPrivateBattleHostReady = NumberAt<int>(reply, "is_host_ready") == 1;
        self._isPrivateBattleClientReady = NumberAt<int>(reply, "is_client_ready") == 1;
        self.SendPrivateRoomMessage(Target::kOther, "RecieveReady", std::nullopt);
        // Local only: no peer may start the handshake.
        if (self._isPrivateBattleHost && self._isPrivateBattleHostReady && self._isPrivateBattleClientReady) {
            // Null when the room is not the running scene, in which case no battle is started from
            // this reply.
            if (const Ref<PrivateBattleSceneManager> room = PrivateBattleSceneManager::Current()) {
                room->BothReadyForPrivateBattle();
            }
        }
        return true;
    });
}

// The callback waits for the server's answer, so whatever it starts comes after the room was
// reported as in battle. When leaving, it is not called.
void VersusManager::PrivateBattleSetRoomStateBattle(Action callback) {
    if (_isPrivateBattleLeaving) return;
    ShowPrivateBattleLoading();
    HttpManager::Instance().Post("/battle/private/battle_start.php", Json::object(), [callback](const Json&) {
        Instance().RemovePrivateBattleLoading();
        Call(callback);
        return true;
    });
}

void VersusManager::PrivateBattleLeave(Action callback) {
    // Set before the request goes out, so that nothing started while it is under way still acts
    // for the room. It stays set until another room is created or joined.
    _isPrivateBattleLeaving = true;
    ShowPrivateBattleLoading();
    HttpManager::Instance().Post("/battle/private/leave.php", {{"is_watcher", IsWatcher()}},
                                 [callback](const Json& reply) {
                                     VersusManager& self = Instance();
                                     self.RemovePrivateBattleLoading();
                                     // The realtime client lives until the server has answered,
                                     // and is gone by the time the callback changes the scene or
                                     // opens a popup.
                                     self.DisconnectPrivateBattleClient();
                                     UserBattle::Instance().SetValue(reply.at("user_battle"));
                                     Call(callback);
                                     return true;
                                 });
}

// Members

bool VersusManager::IsPrivateBattleMyReady() const {
    // The flags are stored by role, not by side. With the host ready and the guest not, the host
    // reads true here and false from IsPrivateBattleEnemyReady; the guest reads the opposite.
    return _isPrivateBattleHost ? _isPrivateBattleHostReady : _isPrivateBattleClientReady;
}

bool VersusManager::IsPrivateBattleEnemyReady() const {
    return _isPrivateBattleHost ? _isPrivateBattleClientReady : _isPrivateBattleHostReady;
}

uint32_t VersusManager::PrivateBattleRoomHostOwnId() const {
    // The realtime client's answer is preferred, and 0 from it means unknown. The fallback is the
    // id from the last room data, itself 0 until that has arrived.
    if (_onlinemultiClient && _onlinemultiClient->HostOwnId() != 0) return _onlinemultiClient->HostOwnId();
    return _privateBattleRoomHostOwnId;
}

// Also used when joining a room fails in random matching. It drops the client first, then leads
// the player back to the versus view once the popup is closed.
void VersusManager::PrivateBattleRoomJoinFailure() {
    _isPrivateBattleHostReady = false;
    DisconnectPrivateBattleClient();
    const Ref<CommonPopup> popup = CommonPopup::Create(
        "ルームが見つかりませんでした\n\n存在しないID、または既に\nルームが解散されている可能性が\nあります。");
    // In front of everything, as the other messages of a lost connection are.
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->SetCloseEndCallback(
        [] { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus); });
    popup->Open();
}

bool VersusManager::CallbackPrivateBattleOtherUserJoin(const std::string& playerName) {
    // Who comes and goes no longer concerns a room that is being left.
    if (_isPrivateBattleLeaving) return true;
    // A name that is not a number belongs to no known player and is passed over; the event still
    // counts as handled.
    if (const std::optional<uint32_t> ownId = TryParse<uint32_t>(playerName))
        Call(_privateBattleOtherUserJoinCallback, *ownId);
    return true;
}

bool VersusManager::CallbackPrivateBattleOtherUserLeave(const std::string& playerName) {
    if (_isPrivateBattleLeaving) return true;
    if (const std::optional<uint32_t> ownId = TryParse<uint32_t>(playerName))
        Call(_privateBattleOtherUserLeaveCallback, *ownId);
    return true;
}

// Messages

void VersusManager::SendPrivateRoomMessage(OnlineMultiClient::SendTarget target, const std::string& method,
                                           const std::optional<Json>& param) {
    // A watcher only watches, and a member who is leaving has nothing more to say.
    if (IsWatcher() || _isPrivateBattleLeaving || !_onlinemultiClient) return;
    _onlinemultiClient->Send(target, kSceneObject, method, param);
}

void VersusManager::PrivateBattleNowDeckSelect(uint32_t senderOwnId) {
    SendPrivateRoomMessage(Target::kOther, "RecieveNowDeckSelect", Json{{"senderOwnId", senderOwnId}});
}

void VersusManager::PrivateBattleSendMessage(uint32_t senderOwnId, const std::string& message) {
    SendPrivateRoomMessage(Target::kOther, "RecieveMessage", Json{{"senderOwnId", senderOwnId}, {"message", message}});
}

void VersusManager::PrivateBattleKick() { SendPrivateRoomMessage(Target::kOther, "RecieveKick", std::nullopt); }

void VersusManager::BothReadyForPrivateBattle() {
    SendPrivateRoomMessage(Target::kOther, "RecieveBothReadyForPrivateBattle", std::nullopt);
}

void VersusManager::AllReadyForPrivateBattle() {
    SendPrivateRoomMessage(Target::kOther, "StartPrivateBattle", std::nullopt);
}

void VersusManager::PrivateBattleGotoBattleScene() {
    // Addressed to kAll where the messages above use kOther, so the sender moves to the battle on
    // the same message as the rest.
    SendPrivateRoomMessage(Target::kAll, "GotoBattleScene", std::nullopt);
}

void VersusManager::ReturnToPrivateBattleRoom() {
    // The role decides the way back. A host needs the password and watch setting kept at creation;
    // a guest or watcher passes nothing on. After a reconnect the role is the one that Restart
    // read from the server.
    if (_isPrivateBattleHost)
        return PrivateBattleSceneManager::GotoAsHost(_privateBattlePassword, _isPrivateBattleWatchable);
    PrivateBattleSceneManager::GotoAsClient();
}

}  // namespace veltrune
