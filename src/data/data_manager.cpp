/*
 * Keeps the player's identity in memory and in the device's storage in step, and uses it to
 * register, log in or move an account to this device. A login stores a new identity if there was
 * none, sets the own id and then queues the master and user tables. A transfer replaces the
 * identity whatever was there and drops the previous player's data. Values are written to storage
 * before the members change, so a failed save leaves the members as they were. Rewards in later
 * replies are merged into the user tables that the login set up.
 */
#include "data/data_manager.h"

#include "data/master/card_database.h"
#include "data/master/master_sets.h"
#include "data/user/user_card.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_gacha.h"
#include "data/user/user_goods.h"
#include "data/user/user_login_bonus.h"
#include "data/user/user_records.h"
#include "data/user/user_setting.h"
#include "engine/storage/preferences.h"
#include "engine/ui/label.h"
#include "framework/game_hooks.h"
#include "framework/popup/common_popups.h"
#include "net/account.h"
#include "net/http_manager.h"
#include "net/user_agent.h"

namespace veltrune {

namespace {

// At this limit the 22 tables that LogIn adds would by themselves take five requests: four of 5
// tables and one of 2.
constexpr int kUserTablesPerRequest = 5;

// `Store` is ProtectedStorage or Preferences, which offer the same static calls. Callers set their
// member only after this returns.
template <class Store>
void StoreAtOnce(const char* key, const std::string& value) {
    Store::SetString(key, value);
    Store::Save();
}

// The fold adds the tables in the order in which they are listed.
template <class... Tables>
void AddUserTables(DataManager& manager) {
    (manager.AddUserInitRequestData(Tables::Instance()), ...);
}

// Hands back the opened popup so that a caller can still adjust it, as OpenTransferInfoError does
// with its label.
Ref<CommonPopup> OpenNotice(const std::string& text, Action onClosed) {
    const Ref<CommonPopup> popup = CommonPopup::Create(text);
    popup->SetCloseEndCallback(std::move(onClosed));
    popup->Open();
    return popup;
}

Json Credentials(const std::string& playerId, const std::string& password) {
    return {{"player_id", playerId}, {"password", password}};
}

}  // namespace

// The uuid is read in the initializer list because CheckSupportId depends on it. The account
// starts with an own id of 0 until a login supplies the real one.
DataManager::DataManager()
    : _uuid(ProtectedStorage::GetString(kUUIDKey)), _cardDatabase(std::make_unique<CardDatabase>()) {
    _master.SetInitRequestUrl("/base/master/get_master_data.php");
    _user.SetInitRequestUrl("/base/user/get_user_data.php");
    CheckPlayerId();
    CheckSupportId();
    CheckPassword();
    Account::Set(_uuid, _ownId);
}

// Defined here, where CardDatabase is a complete type; the `unique_ptr` in the header could not
// delete it there.
DataManager::~DataManager() = default;

void DataManager::CheckPlayerId() { _playerId = ProtectedStorage::GetString(kPLAYERIDKey); }
// A support id counts only together with a uuid, so one left behind by ForgetIdentity is ignored
// at the next start.
void DataManager::CheckSupportId() { _supportId = _uuid.empty() ? "" : Preferences::GetString(kSUPPORTIDKey); }
void DataManager::CheckPassword() { _password = ProtectedStorage::GetString(kPASSWORDKey); }

void DataManager::UpdateUUID(const std::string& uuid) {
    StoreAtOnce<ProtectedStorage>(kUUIDKey, uuid);
    _uuid = uuid;
    _isUnknownToServer = false;
    // Passes on the new uuid with the own id known so far; LogIn and TakeOver correct the pair
    // through SetOwnId.
    Account::Set(_uuid, _ownId);
}

void DataManager::ForgetIdentity() {
    // Saving these three deletions is the step that decides: until it succeeds no member is
    // cleared, so the old values are still at hand to be put back.
    for (const char* key : {kUUIDKey, kPLAYERIDKey, kPASSWORDKey}) ProtectedStorage::DeleteKey(key);
    try {
        ProtectedStorage::Save();
    } catch (const std::system_error&) {
        // The file still holds the identity whole, and so must what the game reads from now on.
        for (const auto& [key, value] :
             {std::pair{kUUIDKey, &_uuid}, {kPLAYERIDKey, &_playerId}, {kPASSWORDKey, &_password}}) {
            // An empty member stands for a key without a value, so no empty entry is created for
            // it.
            if (!value->empty()) ProtectedStorage::SetString(key, *value);
        }
        throw;
    }
    // Without its uuid the identity is gone already: a support id left in the file is read as none.
    Preferences::DeleteKey(kSUPPORTIDKey);
    try {
        Preferences::Save();
    } catch (const std::system_error& error) {
        Log::Warning("The forgotten support id stays in the file until the next save: {}", error.what());
    }
    // Reached only when the protected storage has been saved. Clearing comes before Account::Set,
    // which thus receives an empty uuid and 0.
    _uuid.clear();
    _playerId.clear();
    _supportId.clear();
    _password.clear();
    _isUnknownToServer = false;
    _ownId = 0;
    Account::Set(_uuid, _ownId);
    UserData::DelInstance();
    UserAgent::Reset();
}

void DataManager::UpdatePlayerId(const std::string& playerId) {
    StoreAtOnce<ProtectedStorage>(kPLAYERIDKey, playerId);
    _playerId = playerId;
}

void DataManager::UpdateSupportId(const std::string& supportId) {
    StoreAtOnce<Preferences>(kSUPPORTIDKey, supportId);
    _supportId = supportId;
}

void DataManager::UpdatePassword(const std::string& password) {
    StoreAtOnce<ProtectedStorage>(kPASSWORDKey, password);
    _password = password;
}

void DataManager::UpdateIdentity(const Json& account) {
    const RowFields members{&account};
    // All four values are read before the first one is stored, so an account that fails to parse
    // changes nothing.
    const std::string uuid = members.Column("uuid");
    const std::string playerId = members.Column("player_id");
    const std::string supportId = members.Column("support_id");
    const std::string password = members.Column("password");
    if (uuid.empty()) throw FormatError("an identity without a uuid");

    // The uuid's commit carries the other two secrets with it.
    ProtectedStorage::SetString(kPLAYERIDKey, playerId);
    ProtectedStorage::SetString(kPASSWORDKey, password);
    UpdateUUID(uuid);
    // These follow the save in UpdateUUID; if that throws, both members keep their old values.
    _playerId = playerId;
    _password = password;
    UpdateSupportId(supportId);
}

void DataManager::RegistConfRequest() {
    HttpManager::Instance().Post("/user/regist_conf.php", [](const Json& reply) {
        Instance().LogIn(reply);
        return true;
    });
}

void DataManager::LogIn(const Json& reply) {
    // Read ahead of UpdateIdentity, so that a failure here comes before anything has been stored.
    const auto ownId = NumberAt<uint32_t>(reply, "own_id");
    // Only a device without a uuid takes the identity from the reply; any other keeps the stored
    // one.
    if (IsNewBie()) UpdateIdentity(reply);
    // The server knows the stored identity again, as when its data came back from a copy.
    _isUnknownToServer = false;
    SetOwnId(ownId);
    Hooks().keepInstallationAccount(ownId);
    Hooks().connectPresence();

    // The master data is requested ahead of the player's own tables.
    MasterSets::RequestLogin();
    AddUserTables<UserData, UserCard, UserDeck, UserGacha, UserGachaCampaign, UserChapter, UserBattle, UserClass,
                  UserSleeve, UserMat, UserItem, UserRank, UserSeason, UserLeaderSkin, UserLoginBonus,
                  UserCampaignLoginBonus, UserVictory, UserTotalVictory, UserSetting, UserDeckShop, UserTransfer,
                  UserEvent>(*this);
    UserInitRequest();
}

void DataManager::SetOwnId(uint32_t ownId) {
    _ownId = ownId;
    Account::Set(_uuid, _ownId);
}

void DataManager::UserInitRequest() { _user.InitRequest(DataManagerBase::UseCache::kNone, kUserTablesPerRequest); }

void DataManager::UserTransferCheckRequest(const std::string& playerId, const std::string& password,
                                           Action retryCallback) {
    // Copies its captures, because the reply arrives after this method has returned. Nothing is
    // stored at this stage: a match only opens the check with the name and rank found.
    const auto onReply = [=](const Json& reply) {
        const bool isMatch = NumberAt(reply, "match") != 0;
        // Tested before the match, so a reply with both "match" and "ban" set ends in the account
        // notice.
        if (NumberAt(reply, "ban") != 0) {
            OpenTransferAccountError(retryCallback);
        } else if (isMatch) {
            Hooks().openTransferCheck(playerId, password, TextOf(reply.at("name")), TextOf(reply.at("rank")));
        } else {
            OpenTransferInfoError(retryCallback);
        }
        return true;
    };
    HttpManager::Instance().PostWithLoading("/transfer/check.php", Credentials(playerId, password), onReply);
}

void DataManager::UserTransferRequest(const std::string& playerId, const std::string& password, Action retryCallback) {
    const auto onReply = [=](const Json& reply) {
        const bool isTransferred = NumberAt(reply, "transfer") != 0;
        // As in the check, a ban outweighs success: with "ban" set, TakeOver does not run even if
        // "transfer" is set too.
        if (NumberAt(reply, "ban") != 0) {
            OpenTransferAccountError(retryCallback);
        } else if (isTransferred) {
            Instance().TakeOver(reply);
        } else {
            OpenTransferInfoError(retryCallback);
        }
        return true;
    };
    HttpManager::Instance().PostWithLoading("/transfer/conf.php", Credentials(playerId, password), onReply);
}

void DataManager::TakeOver(const Json& reply) {
    const auto ownId = NumberAt<uint32_t>(reply, "own_id");
    // Unlike LogIn, this overwrites an identity that the device already has.
    UpdateIdentity(reply);
    SetOwnId(ownId);
    // The cached user data, the user agent and the battle snapshot belong to the account used
    // until now, so they go before the end of the transfer is announced.
    UserData::DelInstance();
    UserAgent::Reset();
    Hooks().deleteBattleSnapshot();
    Hooks().openTransferEnd();
}

void DataManager::OpenTransferInfoError(Action retryCallback) {
    constexpr char kText[] =
        "プレイヤーID、またはパスワードに\n間違いがあります。\nもう一度ご確認の上、入力してください。";
    OpenNotice(kText, retryCallback)->MessageLabel()->SetOverflow(Label::Overflow::kResizeFreely);
}

void DataManager::OpenTransferAccountError(Action retryCallback) {
    OpenNotice("このアカウントは\n引き継ぐ事が出来ません。", retryCallback);
}

bool DataManager::RewardFormatResponse(const Json& responseData) {
    if (!responseData.contains("reward_response")) return false;

    const Json& rewards = responseData["reward_response"];
    // A table whose key is not in the reply keeps its content.
    const auto merge = [&](const char* key, BaseData& table) {
        if (rewards.contains(key)) table.SetValue(rewards[key]);
    };
    merge("user_data", UserData::Instance());
    // The points may also come as a column of their own, outside "user_data". Set after that
    // merge, this value is the one that stays.
    if (rewards.contains(UserData::kRealMoneyColumn)) {
        UserData::Instance().SetRealMoneyPoint(NumberAt(rewards, UserData::kRealMoneyColumn));
    }
    merge("user_card", UserCard::Instance());
    merge("user_item", UserItem::Instance());
    merge("user_sleeve", UserSleeve::Instance());
    merge("user_mat", UserMat::Instance());
    merge("user_skin", UserLeaderSkin::Instance());

    // Each draw wraps its card row in "user_card". Two normal draws and one special draw give
    // three rows, which go to UserCard in a single call, after the plain "user_card" merge.
    std::vector<Json> drawnCards;
    for (const char* key : {"random_card_normal", "random_card_sp"}) {
        for (const Json& draw : Member(rewards, key)) drawnCards.push_back(draw.at("user_card"));
    }
    UserCard::Instance().SetValues(drawnCards);
    return true;
}

}  // namespace veltrune
