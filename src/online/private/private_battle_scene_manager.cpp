/*
 * Takes a private battle room from entry to the start of the battle, for host, guest and watcher.
 * The static ways in fill a State that outlives the scene change; SceneInitRequest reads it to
 * create, join or search for a room, and the answer builds the UI manager. From then on, room
 * messages and member callbacks are matched against the ids in VersusManager and become calls on
 * that UI. Once both players are ready, the host locks its screen, the guest locks and answers,
 * and the room state is set before the battle scene opens.
 */
#include "online/private/private_battle_scene_manager.h"

#include "battle/scene/battle_scene_manager.h"
#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "net/http_manager.h"
#include "online/online_multi_client.h"
#include "online/private/private_battle_main_ui.h"
#include "online/private/private_battle_popups.h"
#include "online/private/private_battle_scene_main_ui_manager.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

using Kind = PrivateBattleMainUI::LayoutKind;
using RoomSide = VersusManager::PrivateBattlePlayerData;

constexpr char kMainUITemplate[] = "UI/Scenes/PrivateBattleScene/PrivateBattleMainUI";

VersusManager& Versus() { return VersusManager::Instance(); }

void GoHome() { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kVersus); }

}  // namespace

// Ways in

void PrivateBattleSceneManager::ReplaceSceneByHost(const std::string& password, bool isCreateWatch) {
    // The state is not tied to one scene, so values from an earlier room are still in it. Each way
    // in therefore also writes the fields that only the other role uses, and empties the back key
    // stack, whose callbacks belong to the former screen.
    State& state = State::Instance();
    state._isCameFromInGame = false;
    state._callbackList.clear();
    state._index = 0;
    state._password = password;
    state._isCreateWatch = isCreateWatch;
    state._isHost = true;
    state._clientRoomId.clear();
    state._clientSearchId.clear();
    SceneBase::ReplaceScene(kSceneName, ReplaceKind::kFade);
}

void PrivateBattleSceneManager::ReplaceSceneByClient(const std::string& roomId, const std::string& searchId) {
    State& state = State::Instance();
    state._isCameFromInGame = false;
    state._callbackList.clear();
    state._index = 0;
    // Setup hides the password block when this is empty, so a guest or watcher sees the room id
    // alone.
    state._password.clear();
    state._isCreateWatch = false;
    state._isHost = false;
    state._clientRoomId = roomId;
    state._clientSearchId = searchId;
    SceneBase::ReplaceScene(kSceneName, ReplaceKind::kFade);
}

void PrivateBattleSceneManager::GotoAsHost(const std::string& password, bool isWatchable) {
    ReplaceSceneByHost(password, isWatchable);
    // Has to follow the call above, which resets the flag to false. With the flag set, the create
    // request names the last opponent, and OnRoomCreated keeps the scene waiting for that guest.
    State::Instance()._isCameFromInGame = true;
}

void PrivateBattleSceneManager::GotoAsClient() {
    // Empty ids together with the flag set below send SceneInitRequest into SearchReEntry, because
    // the id of the host's new room is not known yet.
    ReplaceSceneByClient("", "");
    State::Instance()._isCameFromInGame = true;
}

// A stack in one call: a callback is pushed, and null pops the newest. _index follows the size, so
// the room screen's own entry makes it 1, a sub page's makes it 2, and null brings it back to 1.
// Null on an empty stack changes nothing, which keeps _index from going below 0.
void PrivateBattleSceneManager::SetBackKeyCallback(Action callback) {
    State& state = State::Instance();
    if (callback) {
        state._callbackList.push_back(std::move(callback));
        ++state._index;
    } else if (!state._callbackList.empty()) {
        state._callbackList.pop_back();
        --state._index;
    }
}

// A plain flag and not a count: the last call wins, so a single true ends any number of earlier
// holds.
void PrivateBattleSceneManager::SetBackKeyEnable(bool enable) { State::Instance()._backKeyEnable = enable; }

Ref<PrivateBattleSceneManager> PrivateBattleSceneManager::Current() {
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    // Null when there is no current scene, so a caller has to test the result.
    return scene ? scene->GetComponent<PrivateBattleSceneManager>() : nullptr;
}

// Start

void PrivateBattleSceneManager::OnCreate() {
    // Only these names reach the room from outside, and each checks who sent it.
    OnMessage("RecieveNowDeckSelect", [this](const Json& param) { RecieveNowDeckSelect(param); });
    OnMessage("RecieveDeckSelected", [this](const Json& param) { RecieveDeckSelected(param); });
    // Handlers without a payload know the sender only from OnlineMultiClient::CurrentSender. Those
    // with one also compare its senderOwnId with that value.
    OnMessage("RecieveReady", [this] { RecieveReady(); });
    OnMessage("RecieveMessage", [this](const Json& param) { RecieveMessage(param); });
    OnMessage("RecieveKick", [this] { RecieveKick(); });
    OnMessage("RecieveBothReadyForPrivateBattle", [this] { RecieveBothReadyForPrivateBattle(); });
    OnMessage("StartPrivateBattle", [this] { StartPrivateBattle(); });
    OnMessage("GotoBattleScene", [this] { GotoBattleScene(); });
    SceneBase::OnCreate();
}

void PrivateBattleSceneManager::SceneInitRequest() {
    SceneBase::SceneInitRequest();
    Versus().SetBattleKind(BattleKind::kFriend);
    const State& state = State::Instance();
    if (state._isHost) {
        // After a battle the last opponent's id goes with the request. A room opened from outside
        // a battle sends 0, since nobody in particular is expected.
        const uint32_t clientOwnId = state._isCameFromInGame ? Versus().GetEnemyOwnId() : 0;
        Versus().PrivateBattleRoomCreateRequest(
            state._password, state._isCreateWatch, clientOwnId,
            Bind([this](const std::string& searchId, int32_t winCnt, std::shared_ptr<const UserDeckValue> deck) {
                OnRoomCreated(searchId, winCnt, std::move(deck));
            }),
            Bind([this] { _isInitRequestComplte = true; }));
        return;
    }
    // SearchReEntry leads back into this method once it has a room id. The second pass then fails
    // this test and goes on to the join below.
    if (state._isCameFromInGame && state._clientRoomId.empty()) {
        StartRoutine(SearchReEntry());
        return;
    }
    // Begun before the join is posted, so that the hook is already in place when OnRoomJoined
    // runs.
    if (Versus().IsWatcher()) Versus().BeginBattleOperationHook();
    Versus().PrivateBattleRoomJoin(state._clientRoomId, Bind([this](RoomSide myself, RoomSide opponent) {
                                       OnRoomJoined(std::move(myself), std::move(opponent));
                                   }),
                                   Bind([this] { _isInitRequestComplte = true; }));
}

bool PrivateBattleSceneManager::IsInitRequestComplete() {
    // The scene's own flag is set on several paths: room created or joined, request failed, search
    // ended, guest returned or wait reset. A new way in must set it too, or the initial request
    // never counts as complete.
    return SceneBase::IsInitRequestComplete() && _isInitRequestComplte;
}

void PrivateBattleSceneManager::MakeUI(int32_t winCnt, std::shared_ptr<const UserDeckValue> deck,
                                       const std::string& name, uint32_t rankId) {
    // Keeps a single UI alive. A fresh widget also starts on the preparation page and at the
    // template's positions, which Setup then shifts.
    if (_uiManager) _uiManager->DestroySceneObject();
    _uiManager = WidgetManager::CreateTemplate<PrivateBattleSceneMainUIManager>(kMainUITemplate);
    _uiManager->Setup(State::Instance()._password, name, rankId, winCnt, std::move(deck));
}

void PrivateBattleSceneManager::OnRoomCreated(const std::string& searchId, int32_t winCnt,
                                              std::shared_ptr<const UserDeckValue> deck) {
    State& state = State::Instance();
    // A room opened from outside a battle is complete at once. After a battle both values become
    // false, and the host waits until CallbackOtherUserJoin sees the guest or WaitForGuest gives
    // up.
    _isInitRequestComplte = !state._isCameFromInGame;
    state._backKeyEnable = !state._isCameFromInGame;
    MakeUI(winCnt, std::move(deck), UserData::Instance().GetValue()->_name, UserRank::Instance().GetValue()->_rankId);
    _uiManager->SetSearchId(searchId);
    RegisterMemberCallbacks();
    if (state._isCameFromInGame) StartRoutine(WaitForGuest());
}

void PrivateBattleSceneManager::OnRoomJoined(RoomSide myself, RoomSide opponent) {
    State& state = State::Instance();
    _isInitRequestComplte = true;
    state._backKeyEnable = true;
    RegisterMemberCallbacks();
    MakeUI(myself.winCnt, myself.deck, myself.name, myself.rankId);
    if (!state._clientSearchId.empty()) _uiManager->SetSearchId(state._clientSearchId);
    // An empty name means that nobody sits opposite, so the client's panel stays as Setup left it.
    if (!opponent.name.empty()) {
        _uiManager->SetClientJoinLayout(opponent.name, opponent.winCnt, opponent.rankId, opponent.deck);
    }
    if (Versus().IsWatcher()) {
        // Comes after SetClientJoinLayout, which writes the client's label from the opponent flag.
        // For a watcher that flag is the host's, so both labels are written again here.
        RefreshPlayerReadyStatusForWatcher();
    } else {
        _uiManager->ReplaceOwnGuest();
    }
    if (Versus().IsWatcher() && Versus().IsPrivateBattleMyReady() && Versus().IsPrivateBattleEnemyReady()) {
        // Both players were ready before this watcher came in, so there is no ready message left
        // to wait for. SceneUpdate picks the flag up and enters the battle.
        _isSkipMatching = true;
    } else if (Versus().IsWatcher()) {
        Versus().WatchFromTheStart();
    } else {
        Versus().EndBattleOperationHook();
    }
}

void PrivateBattleSceneManager::RegisterMemberCallbacks() {
    Versus().SetPrivateBattleOtherUserJoinCallback(Bind([this](uint32_t userId) { CallbackOtherUserJoin(userId); }));
    Versus().SetPrivateBattleOtherUserLeaveCallback(Bind([this](uint32_t userId) { CallbackOtherUserLeave(userId); }));
}

Routine PrivateBattleSceneManager::SearchReEntry() {
    State& state = State::Instance();
    // Shared with the reply handler, which can end the loop by raising the count. Each side holds
    // its own reference, so the number outlives whichever finishes first.
    const auto tries = std::make_shared<int16_t>(0);
    const Json body{{"host_own_id", Versus().GetEnemyOwnId()}};
    // Counts before comparing, which gives exactly kJoinTryMaxCount tries. With a limit of 3, the
    // counts 1, 2 and 3 are below 4 and run, and 4 stops. A room id found in between ends the loop
    // before the count is raised.
    while (state._clientRoomId.empty() && ++*tries < kJoinTryMaxCount + 1) {
        // The pause comes before each try, the first included, so running through all tries takes
        // at least kJoinTryMaxCount intervals.
        co_await RealSeconds(kJoinTryIntervalSec);
        HttpManager::Instance().Post("/battle/private/search_re_entry.php", body, [tries](const Json& reply) {
            State& found = State::Instance();
            const std::optional<int> roomState = TryParse<int>(TextAt(reply, "state"));
            // These two states end the search early. With a limit of 3 the count is set to 4, the
            // loop raises it to 5, and 5 < 4 fails. A state that cannot be parsed is an empty
            // optional, equals neither number, and falls through to the id test.
            if (roomState == 4 || roomState == 5) {
                *tries = kJoinTryMaxCount + 1;
            } else if (!TextAt(reply, "room_id").empty() && !TextAt(reply, "search_id").empty()) {
                found._clientRoomId = TextAt(reply, "room_id");
                found._clientSearchId = TextAt(reply, "search_id");
            }
            // An unreadable answer is one failed try, not the end of the search.
            return true;
        });
        // Holds the loop until the HTTP manager reports that it is waiting, so that tries do not
        // pile up on one another.
        co_await Until([] { return HttpManager::Instance().IsWait(); });
    }
    if (!state._clientRoomId.empty()) {
        // On success SceneInitRequest runs again, now with a room id in the state, and takes the
        // normal join path.
        Versus().PrivateBattleJoinRequest(state._clientRoomId, Versus().WatchingOwnId(),
                                          Bind([this] { SceneInitRequest(); }), Bind([this] {
                                              // Refused: the room is there, but not for us.
                                              _isInitRequestComplte = true;
                                              SetBackKeyEnable(true);
                                              MakeUI(0, nullptr, "", 1);
                                              OpenDissolutionPopup();
                                          }));
        co_return;
    }
    _isInitRequestComplte = true;
    state._backKeyEnable = true;
    // No room was entered on this path, so member callbacks that are still set have nothing to
    // report to and are dropped.
    Versus().SetPrivateBattleOtherUserJoinCallback(nullptr);
    Versus().SetPrivateBattleOtherUserLeaveCallback(nullptr);
    // No room data exists here, so the screen is built with no name and no wins. The null deck
    // also makes Setup leave a player's ready button off.
    MakeUI(0, nullptr, "", 1);
    OpenDissolutionPopup();
}

Routine PrivateBattleSceneManager::WaitForGuest() {
    co_await RealSeconds(kHostWaitSec);
    // The guest came back during the pause: CallbackOtherUserJoin has already completed the start,
    // and the room must not be reset under that guest.
    if (_isInitRequestComplte) co_return;
    HttpManager::Instance().Post("/battle/private/reset.php", Json::object(), Bind([this](const Json&) {
                                     _isInitRequestComplte = true;
                                     State::Instance()._backKeyEnable = true;
                                     return true;
                                 }));
}

void PrivateBattleSceneManager::CreateSceneLayout() {
    Header::Create(2);
    _footer = Footer::Create(FooterKind::kBattle, 2);
    _footer->SetButtonCommonCallback(Bind([this](FooterKind kind, Action highlight) {
        // The UI exists only after the room request has been answered, so a footer tap before that
        // is dropped. The highlight travels along as the exit callback and runs only if the player
        // really leaves.
        if (_uiManager)
            _uiManager->ReplaceHomeSceneLayout(kind, static_cast<int>(HomeSceneBattleUI::ViewKind::kMain), highlight);
    }));
}

void PrivateBattleSceneManager::SceneUpdate() {
    SceneBase::SceneUpdate();
    // The exchange clears the flag while reading it, so the jump into the battle is made once and
    // not on every update.
    if (std::exchange(_isSkipMatching, false)) GotoBattleScene();
    // Messages that arrive before the UI exists stay in the queue and are shown by the first
    // update that finds it.
    if (!_uiManager || !_playerMessageStoreQ || _playerMessageStoreQ->empty()) return;
    std::optional<std::string> own;
    std::optional<std::string> other;
    // Empties the whole queue but keeps only the newest phrase for each panel: host A, client B,
    // host C ends with C and B. The panel is looked up here and not on arrival, so a sender whose
    // id became known in between still counts, and one who is neither player is dropped.
    for (; !_playerMessageStoreQ->empty(); _playerMessageStoreQ->pop_front()) {
        const PlayerMessageStore& store = _playerMessageStoreQ->front();
        const std::optional<int> panel = PanelOf(store.SenderOwnId);
        if (panel == static_cast<int>(Kind::kHost)) own = store.Message;
        if (panel == static_cast<int>(Kind::kClient)) other = store.Message;
    }
    if (own && !own->empty()) _uiManager->SetMessage(Kind::kHost, *own);
    if (other && !other->empty()) _uiManager->SetMessage(Kind::kClient, *other);
}

void PrivateBattleSceneManager::SceneAndroidBackKey() {
    const State& state = State::Instance();
    if (!state._backKeyEnable || state._callbackList.empty()) return CreateSystemWindow();
    // Only the newest entry runs, so while a sub page is open its callback covers the question
    // about leaving that lies below.
    Call(state._callbackList.back());
}

// Room messages

std::optional<int> PrivateBattleSceneManager::PanelOf(uint32_t ownId) const {
    // Zero is turned away first, as it would otherwise match a player id that is itself still 0.
    // An id that belongs to neither player, such as a watcher's, also gives no panel.
    if (ownId == 0) return std::nullopt;
    if (ownId == Versus().GetUserOwnId()) return static_cast<int>(Kind::kHost);
    if (ownId == Versus().GetEnemyOwnId()) return static_cast<int>(Kind::kClient);
    return std::nullopt;
}

bool PrivateBattleSceneManager::IsFromHost() const {
    const uint32_t host = Versus().PrivateBattleRoomHostOwnId();
    // The test against 0 matters when the host is unknown: a host of 0 and a sender of 0 would be
    // equal and pass as a match.
    return host != 0 && OnlineMultiClient::CurrentSender() == host;
}

void PrivateBattleSceneManager::RecieveNowDeckSelect(const Json& param) {
    const auto sender = NumberAt<uint32_t>(param, "senderOwnId");
    const std::optional<int> panel = PanelOf(sender);
    // The id in the payload must belong to one of the two players and also be the one that the
    // connection reports, so a member can change only their own label.
    if (!_uiManager || !panel || sender != OnlineMultiClient::CurrentSender()) return;
    _uiManager->ChangePlayerStatusToSelectingDeck(static_cast<Kind>(*panel));
}

void PrivateBattleSceneManager::RecieveDeckSelected(const Json& param) {
    const auto sender = NumberAt<uint32_t>(param, "senderOwnId");
    const std::optional<int> panel = PanelOf(sender);
    if (!_uiManager || !panel || sender != OnlineMultiClient::CurrentSender()) return;
    // Only the label changes here. The deck itself arrives with the room data that RecieveReady
    // fetches.
    _uiManager->ChangePlayerStatusToPreparing(static_cast<Kind>(*panel));
}

void PrivateBattleSceneManager::RecieveReady() {
    // The other player's id comes with the room data that its entering fetches, and its ready, sent once, can come
    // before that reply: the sender is weighed only once the room data is in, or the host would wait for good.
    const uint32_t sender = OnlineMultiClient::CurrentSender();
    // The sender was read before the request below, because by the time of the reply CurrentSender
    // no longer speaks for this message.
    if (sender == 0) return;
    Versus().GetPrivateRoomData(Bind([this, sender](RoomSide, RoomSide opponent) {
        if (!_uiManager || !PanelOf(sender)) return;
        // Only the host moves on to the battle, so the start is given from one place. On the other
        // clients, or while one side is not ready, the message just refreshes the panels.
        if (Versus().IsPrivateBattleHost() && Versus().IsPrivateBattleMyReady() &&
            Versus().IsPrivateBattleEnemyReady()) {
            return BothReadyForPrivateBattle();
        }
        if (Versus().IsWatcher()) return RefreshPlayerReadyStatusForWatcher();
        _uiManager->SetClientJoinLayout(opponent.name, opponent.winCnt, opponent.rankId, opponent.deck);
    }));
}

void PrivateBattleSceneManager::RecieveMessage(const Json& param) {
    const auto sender = NumberAt<uint32_t>(param, "senderOwnId");
    if (sender != OnlineMultiClient::CurrentSender()) return;
    // A member says only one of the game's phrases; any other words are another client's, which could make them
    // read as anything.
    const std::string message = TextAt(param, "message");
    if (std::ranges::find(PrivateBattleMessageSelectUI::kMessageList, message) ==
        PrivateBattleMessageSelectUI::kMessageList.end()) {
        return;
    }
    if (!_playerMessageStoreQ) _playerMessageStoreQ = std::make_unique<std::deque<PlayerMessageStore>>();
    // Stored rather than shown, since the UI may not exist yet; SceneUpdate does the showing.
    _playerMessageStoreQ->push_back({sender, message});
}

void PrivateBattleSceneManager::RecieveKick() {
    if (Versus().IsWatcher() || !IsFromHost() || Versus().IsPrivateBattleHost()) return;
    const Ref<CommonPopup> popup = CommonPopup::Create("ルームから追い出されました。");
    // The leave is posted only after the player has closed the message. The back key is held
    // first, so that it cannot open the question about leaving while this leave is under way.
    popup->SetCloseEndCallback([] {
        SetBackKeyEnable(false);
        Versus().PrivateBattleLeave(GoHome);
    });
    popup->Open();
}

void PrivateBattleSceneManager::BothReadyForPrivateBattle() {
    LockForBattle();
    Versus().BothReadyForPrivateBattle();
}

// Shared by host and guest. SetIsReady is not taken back by the UI, so from here on a tap can no
// longer withdraw the ready.
void PrivateBattleSceneManager::LockForBattle() {
    if (_uiManager) _uiManager->SetIsReady();
    SetBackKeyEnable(false);
}

void PrivateBattleSceneManager::RecieveBothReadyForPrivateBattle() {
    // The host locked its own screen in BothReadyForPrivateBattle before this message, so only the
    // other side acts on it, and only on the host's word.
    if (!IsFromHost() || Versus().IsPrivateBattleHost()) return;
    LockForBattle();
    Versus().AllReadyForPrivateBattle();
}

void PrivateBattleSceneManager::StartPrivateBattle() {
    // The guest answers the host; nobody else starts the battle.
    const uint32_t sender = OnlineMultiClient::CurrentSender();
    if (!PanelOf(sender) || sender == Versus().PrivateBattleRoomHostOwnId()) return;
    if (!Versus().IsPrivateBattleHost() && !Versus().IsWatcher()) return;
    // The move to the battle waits in the callback, so the room is marked as in battle before
    // anyone is sent there.
    Versus().PrivateBattleSetRoomStateBattle([] { Versus().PrivateBattleGotoBattleScene(); });
}

void PrivateBattleSceneManager::GotoBattleScene() {
    if (!_isSkipMatching && OnlineMultiClient::CurrentSender() != 0 && !IsFromHost()) return;
    // The first call finds false, sets true and goes on; any later one finds true and stops. A
    // repeated message therefore cannot request the battle data twice.
    if (std::exchange(_isGoingToBattle, true)) return;
    const auto start = [](const VersusManager::MatchingResponseData& data) {
        // A join reported after this point would work on a scene that is being replaced.
        Versus().SetPrivateBattleOtherUserJoinCallback(nullptr);
        BattleSceneManager::ReplaceSceneForVersus(BattleKind::kFriend, data);
    };
    if (Versus().IsWatcher()) {
        // The players may be quicker to their battle than this watcher, and their first moves would reach this room.
        Versus().HoldReceived();
        // A watcher asks with the id of the watched player, while a player's own request below
        // needs no id.
        return Versus().GetWatchingDataRequest(Versus().GetUserOwnId(), start);
    }
    Versus().GetMatchingDataRequest(start);
}

// Members

void PrivateBattleSceneManager::CallbackOtherUserJoin(uint32_t userId) {
    // The room data is fetched first because the comparison with GetEnemyOwnId below depends on
    // it: the opponent's id arrives with that data.
    Versus().GetPrivateRoomData(Bind([this, userId](RoomSide, RoomSide opponent) {
        State& state = State::Instance();
        // Watchers join through this callback too. Only the opponent fills the client's panel; the
        // phrase further down is sent again for any newcomer.
        if (_uiManager && userId == Versus().GetEnemyOwnId()) {
            _uiManager->SetClientJoinLayout(opponent.name, opponent.winCnt, opponent.rankId, nullptr);
            if (state._isCameFromInGame) {
                // The guest is back after a battle, which ends the wait that OnRoomCreated began.
                // WaitForGuest then finds the flag set and does nothing.
                _isInitRequestComplte = true;
                state._backKeyEnable = true;
            } else {
                SoundManager::SoundEffectPlay(SoundEffectDefine::kRoomJoin);
            }
        }
        // Empty until the player has chosen a phrase, so there may be nothing to send again.
        if (_uiManager && !_uiManager->MessageOfMyself().empty()) {
            Versus().PrivateBattleSendMessage(DataManager::Instance().GetOwnId(), _uiManager->MessageOfMyself());
        }
    }));
}

void PrivateBattleSceneManager::CallbackOtherUserLeave(uint32_t userId) {
    if (Versus().IsWatcher()) {
        // The room ends for a watcher when the watched player goes. If the opponent goes, only
        // that panel is cleared.
        if (userId == Versus().GetUserOwnId()) return LeaveAndDissolve();
        if (userId == Versus().GetEnemyOwnId() && _uiManager) {
            _uiManager->SetClientLeaveLayout();
            SoundManager::SoundEffectPlay(SoundEffectDefine::kRoomLeave);
        }
        return;
    }
    if (userId != Versus().GetEnemyOwnId()) return;
    // A guest's opponent is the host, and without the host there is no room. The host stays and
    // waits for another guest.
    if (!Versus().IsPrivateBattleHost()) return LeaveAndDissolve();
    if (!_uiManager) return;
    _uiManager->SetClientLeaveLayout();
    // A ready left standing would count for the next guest: that guest's first ready would make
    // both flags true and start the battle at once. PrivateBattleReady is the same toggle that the
    // button uses, so it is called only when the flag is set.
    if (Versus().IsPrivateBattleMyReady()) {
        _uiManager->ResetReadyButton();
        Versus().PrivateBattleReady();
    }
    SoundManager::SoundEffectPlay(SoundEffectDefine::kRoomLeave);
}

void PrivateBattleSceneManager::LeaveAndDissolve() {
    // The message waits for the leave to finish, and closing it leads home, so the room has been
    // left before the scene changes.
    Versus().PrivateBattleLeave(Bind([this] { OpenDissolutionPopup(); }));
}

void PrivateBattleSceneManager::OpenDissolutionPopup() {
    // An open question about leaving is pointless now. It is closed first and loses its callback,
    // so its own closing message cannot appear next to this one.
    if (_uiManager) _uiManager->CloseLeaveCheckPopup();
    const Ref<CommonPopup> popup = CommonPopup::Create("ルームが解散されました。");
    popup->SetCloseEndCallback(GoHome);
    popup->Open();
}

void PrivateBattleSceneManager::RefreshPlayerReadyStatusForWatcher() {
    // Both labels are written from the current flags each time, so the method can be repeated
    // after any change without harm.
    if (!_uiManager) return;
    // For a watcher, the own-side flag is the guest's and the other the host's.
    const bool isGuestReady = Versus().IsPrivateBattleMyReady();
    const bool isHostReady = Versus().IsPrivateBattleEnemyReady();
    isGuestReady ? _uiManager->ChangePlayerStatusToPrepared(Kind::kClient)
                 : _uiManager->ChangePlayerStatusToPreparing(Kind::kClient);
    isHostReady ? _uiManager->ChangePlayerStatusToPrepared(Kind::kHost)
                : _uiManager->ChangePlayerStatusToPreparing(Kind::kHost);
}

VELTRUNE_COMPONENT(PrivateBattleSceneManager);

}  // namespace veltrune
