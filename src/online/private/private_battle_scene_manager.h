#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "framework/scene/scene_base.h"
#include "framework/singleton.h"
#include "framework/widget/footer_kind.h"
#include "online/versus_manager.h"

namespace veltrune {

class Footer;
class PrivateBattleSceneMainUIManager;
struct UserDeckValue;

/// The room in which two players meet before a private battle, and in which watchers wait for it.
class PrivateBattleSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "PrivateBattleScene";
    static constexpr int16_t kJoinTryMaxCount = 7;
    static constexpr float kJoinTryIntervalSec = 3.0f;
    /// How long a host that comes back from a battle waits for its guest.
    static constexpr float kHostWaitSec = 24.0f;

    struct PlayerMessageStore {
        uint32_t SenderOwnId = 0;
        std::string Message;
    };

    static void ReplaceSceneByHost(const std::string& password, bool isCreateWatch);
    static void ReplaceSceneByClient(const std::string& roomId, const std::string& searchId);
    static void GotoAsHost(const std::string& password, bool isWatchable);
    static void GotoAsClient();

    /// Null pops the top entry.
    static void SetBackKeyCallback(Action callback);
    static void SetBackKeyEnable(bool enable);

    /// The running room, if the room is the running scene.
    static Ref<PrivateBattleSceneManager> Current();

    std::string GetSceneName() const override { return kSceneName; }
    /// Called by the versus manager when the host's ready reply finds both players ready. Never a room message.
    void BothReadyForPrivateBattle();

protected:
    void SceneInitRequest() override;
    bool IsInitRequestComplete() override;
    void CreateSceneLayout() override;
    void SceneUpdate() override;
    void SceneAndroidBackKey() override;
    void OnCreate() override;

private:
    /// What outlives one load of the scene; the entry points fill it.
    struct State : Singleton<State> {
        std::vector<Action> _callbackList;
        int _index = 0;
        bool _backKeyEnable = true;
        std::string _password;
        bool _isCreateWatch = false;
        bool _isHost = false;
        std::string _clientRoomId;
        std::string _clientSearchId;
        bool _isCameFromInGame = false;
    };

    void OnRoomCreated(const std::string& searchId, int32_t winCnt, std::shared_ptr<const UserDeckValue> deck);
    void OnRoomJoined(VersusManager::PrivateBattlePlayerData myself, VersusManager::PrivateBattlePlayerData opponent);
    Routine SearchReEntry();
    Routine WaitForGuest();
    void RegisterMemberCallbacks();
    void MakeUI(int32_t winCnt, std::shared_ptr<const UserDeckValue> deck, const std::string& name, uint32_t rankId);

    // Room messages, each taken only from the member that may send it.
    void RecieveNowDeckSelect(const Json& param);
    void RecieveDeckSelected(const Json& param);
    void RecieveReady();
    void RecieveMessage(const Json& param);
    void RecieveKick();
    void RecieveBothReadyForPrivateBattle();
    void StartPrivateBattle();
    void GotoBattleScene();

    void CallbackOtherUserJoin(uint32_t userId);
    void CallbackOtherUserLeave(uint32_t userId);
    void OpenDissolutionPopup();
    void RefreshPlayerReadyStatusForWatcher();
    /// The panel of a sender: 0 own side, 1 other player, nothing for anybody else.
    std::optional<int> PanelOf(uint32_t ownId) const;
    bool IsFromHost() const;
    void LockForBattle();
    void LeaveAndDissolve();

    bool _isInitRequestComplte = false;
    Ref<Footer> _footer;
    Ref<PrivateBattleSceneMainUIManager> _uiManager;
    bool _isSkipMatching = false;
    std::unique_ptr<std::deque<PlayerMessageStore>> _playerMessageStoreQ;
    bool _isGoingToBattle = false;
};

}  // namespace veltrune
