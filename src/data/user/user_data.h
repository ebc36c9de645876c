#pragma once

#include <functional>
#include <string>

#include "data/data_table.h"
#include "engine/base/action.h"
#include "shared/php_define.h"

namespace veltrune {

struct UserDataValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    std::string _uuid = Column("uuid");
    UserState _state = Column("state");
    int32_t _gameMoney = Column("game_money");
    uint32_t _loginCnt = Column("login_cnt");
    uint32_t _conLoginCnt = Column("con_login_cnt");
    DateTime _loginDate = Column("login_date");
    DateTime _registDate = Column("regist_date");
    uint32_t _deckNo = Column("deck_no");
    int32_t _cardPoint = Column("card_point");
    std::string _name = Column("name");
    uint32_t _friendMax = Column("friend_max");
    std::string _playerId = Column("player_id");
    std::string _supportId = Column("support_id");
};

struct UserDataValue : DataRow<UserDataValue, UserDataValueBase> {
    bool IsDebugUser() const { return _state == UserState::kDebug; }
};

/// The account's row and its three currencies. The getters give what may be shown, which is capped.
class UserData : public BaseDataTable<UserData, UserDataValue, "user_data"> {
public:
    static constexpr char kRealMoneyColumn[] = "real_money_point";

    void SetRealMoneyPoint(int point) { _realMoneyPoint = point; }
    int GetRealMoneyPoint() const { return std::min(_realMoneyPoint, SettingMax::kUserDia); }
    void SetGameMoneyPoint(int point) { _value->_gameMoney = point; }
    int GetGameMoneyPoint() const { return std::min(_value->_gameMoney, SettingMax::kUserMoney); }
    void SetCardPoint(int point) { _value->_cardPoint = point; }
    int GetCardPoint() const { return std::min(_value->_cardPoint, SettingMax::kUserEther); }

    /// Asks for a name to suggest to a new player. No callback is made when the server has none.
    void GetInitPlayerNameRequest(std::function<void(std::string)> callback) const;
    void SetPlayerNameRequest(const std::string& playerName, Action callback) const;

private:
    /// Kept outside the row, so that a refill of the row leaves it alone.
    int _realMoneyPoint = 0;
};

struct UserTransferValueBase : RowFields {
    uint32_t _ownId = Column("own_id");
    std::string _playerId = Column("player_id");
    std::string _pass = Column("pass");
};
struct UserTransferValue : DataRow<UserTransferValue, UserTransferValueBase> {};
class UserTransfer : public BaseDataTable<UserTransfer, UserTransferValue, "user_transfer"> {};

}  // namespace veltrune
