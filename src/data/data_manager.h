#pragma once

#include <memory>
#include <string>

#include "data/data_manager_base.h"
#include "engine/base/action.h"
#include "engine/base/json.h"
#include "framework/singleton.h"

namespace veltrune {

class CardDatabase;

/// The player's identity, and the way in which every table is loaded.
class DataManager : public Singleton<DataManager> {
public:
    // Key names in the device's storage. The uuid, player id and password lie in its protected part.
    static constexpr char kUUIDKey[] = "952ba8cb3a26ef04a441e7789319302059025ac1f6897a3796ccc5f1fdde1047";
    static constexpr char kPLAYERIDKey[] = "66d7e5b9ae2b71cb526ec30265b102ee58a012aaa9f664fe5eb5d2206a5e1d7d";
    static constexpr char kSUPPORTIDKey[] = "36e250b489ab4dfc9f056fb794e736ae394dfd262c11902dde20d1e002e5168c";
    static constexpr char kPASSWORDKey[] = "76b76472f202e9bafe53b237a2672e8d10f331aeff2731ce7d1db4ad67f5b696";
    static constexpr char kTUTORIALKey[] = "5xmz9463wiq04y48b1ay65qaq00s0faxu2e3r61g25b75u711acn5xvua26r6l46";
    static constexpr char kTUTORIALDESCRIPTIONKey[] =
        "z7t9dd822zj93hwirmadtexexfb36pyp6sx8we7an2wc2spmu6pedbekwc5rjphs";
    static constexpr char kROOMIDKey[] = "2w7cy3s3j60c71vg88584hen559kqe0puh7j382of827t8920m8zkjgx6de2xil9";
    static constexpr char kINTERRUPTTIMEKey[] = "un88gm500d7307ld13ogc6522573x4406c0ff0ul60uxo3c3ws48rg6enmucya9t";

    DataManager();
    ~DataManager();

    /// 0 until the player has logged in.
    uint32_t GetOwnId() const { return _ownId; }
    const std::string& GetUUID() const { return _uuid; }
    const std::string& GetPlayerId() const { return _playerId; }
    const std::string& GetSupportId() const { return _supportId; }
    const std::string& GetPassword() const { return _password; }
    /// Erases nothing on this platform: the stored identity stays, and the next start logs in with it again.
    void DeleteUser() {}
    /// Whether this device has never registered.
    bool IsNewBie() const { return _uuid.empty(); }
    /// Whether the server has answered that it does not know the stored uuid, as after its data was lost. A new
    /// identity or a login ends it.
    bool IsUnknownToServer() const { return _isUnknownToServer; }
    void MarkUnknownToServer() { _isUnknownToServer = true; }
    /// Erases the stored identity, so that the next registration makes a new account. Throws `std::system_error`,
    /// with the identity whole as it was, when the folder refuses it.
    void ForgetIdentity();

    // These read the stored value again.
    void CheckPlayerId();
    void CheckSupportId();
    void CheckPassword();

    // These store the value at once.
    void UpdateUUID(const std::string& uuid);
    void UpdatePlayerId(const std::string& playerId);
    void UpdateSupportId(const std::string& supportId);
    void UpdatePassword(const std::string& password);
    /// Stores the "uuid", "player_id", "support_id" and "password" of `account`: all of them, or it throws and stores
    /// none.
    void UpdateIdentity(const Json& account);

    CardDatabase& GetCardDatabase() { return *_cardDatabase; }

    /// Registers or logs in, then queues the load of the start-up tables. They are ready when the API client is idle.
    void RegistConfRequest();

    void AddMasterInitRequestData(const BaseData& data) { _master.AddInitRequestData(data); }
    void AddUserInitRequestData(const BaseData& data) { _user.AddInitRequestData(data); }
    void MasterInitRequest(DataManagerBase::UseCache cache, int limit) { _master.InitRequest(cache, limit); }
    void UserInitRequest();

    /// Asks whose account the id and password open. `retryCallback` runs after the notice of a refusal.
    void UserTransferCheckRequest(const std::string& playerId, const std::string& password, Action retryCallback);
    /// Takes that account over to this device.
    void UserTransferRequest(const std::string& playerId, const std::string& password, Action retryCallback);
    static void OpenTransferInfoError(Action retryCallback);
    static void OpenTransferAccountError(Action retryCallback);

    /// Merges a reply's "reward_response" into the player's tables; false when it has none.
    bool RewardFormatResponse(const Json& responseData);

private:
    void LogIn(const Json& reply);
    void TakeOver(const Json& reply);
    void SetOwnId(uint32_t ownId);

    DataManagerBase _master;
    DataManagerBase _user;
    uint32_t _ownId = 0;
    std::string _uuid;
    std::string _playerId;
    std::string _supportId;
    std::string _password;
    bool _isUnknownToServer = false;
    std::unique_ptr<CardDatabase> _cardDatabase;
};

}  // namespace veltrune
