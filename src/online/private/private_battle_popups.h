#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/user/user_deck.h"
#include "data/user/user_friend.h"
#include "framework/popup/popup_base.h"
#include "framework/widget/widget_base.h"
#include "online/private/private_battle_layout.h"

namespace veltrune {

class CommonTableCell;
class CommonTableView;

/// The room's deck page: every slot, of which only decks that may battle can be picked.
class PrivateBattleDeckSelectUI : public WidgetBase, public PrivateBattleLayoutInterface {
public:
    using DeckCallback = std::function<void(std::shared_ptr<const UserDeckValue> deck)>;

    void Setup(DeckCallback deckSelectedCallback) { _selectedCallback = std::move(deckSelectedCallback); }
    void PageOpen() override;
    void PageClose(Action callback) override;
    void CallbackTouchCell(CommonTableCell& cell, int cellIndex);

private:
    Ref<CommonTableView> _table;
    DeckCallback _selectedCallback;
};

/// Shows the deck about to be used; the caller binds "Popup/OKButton" and "Popup/CancelButton" and opens it.
class PrivateBattleDeckSelectPopup : public PopupBase {
public:
    static Ref<PrivateBattleDeckSelectPopup> Create(const UserDeckValue& deckData);
};

/// The room's friend page, to invite one of them.
class PrivateBattleFriendInviteUI : public WidgetBase, public PrivateBattleLayoutInterface {
public:
    using FriendCallback = std::function<void(const UserFriend::FriendValue&)>;

    void Setup(FriendCallback callbackFriendInvite) { _callbackFriendSelected = std::move(callbackFriendInvite); }
    void PageOpen() override;
    void PageClose(Action callback) override;
    void CreateTableCell(CommonTableCell& cell, int cellIndex);
    void TouchCellCallback(CommonTableCell& cell, int cellIndex);

private:
    void ShowList(std::vector<UserFriend::FriendValue> list);

    Ref<CommonTableView> _table;
    std::vector<UserFriend::FriendValue> _friendList;
    FriendCallback _callbackFriendSelected;
};

/// Asks before a friend is invited; the caller binds "Popup/OKButton" and opens it.
class PrivateBattleFriendInvitePopup : public PopupBase {
public:
    static Ref<PrivateBattleFriendInvitePopup> Create(const UserFriend::FriendValue& friendData);
};

/// The room's chat page: only these phrases can be sent.
class PrivateBattleMessageSelectUI : public WidgetBase, public PrivateBattleLayoutInterface {
public:
    static const std::array<std::string, 7> kMessageList;

    void SetSelectedCallback(std::function<void(const std::string&)> callback) {
        _selectedCallback = std::move(callback);
    }
    void PageOpen() override;
    void PageClose(Action callback) override;
    void CreateTableCell(CommonTableCell& cell, int cellIndex);
    void CellTouchCallback(CommonTableCell& cell, int cellIndex);

private:
    Ref<CommonTableView> _table;
    std::function<void(const std::string&)> _selectedCallback;
};

/// The password of a room that is about to be joined or watched.
class PrivateBattlePasswordPopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<PrivateBattlePasswordPopup> Create(const std::string& roomId, Action successCallback);

private:
    void Check();

    std::string _roomId;
    Action _successCallback;
};

/// Says that a new room's password has the wrong length.
class PrivateBattlePasswordSettingErrorPopup : public PopupBase {
public:
    static Ref<PrivateBattlePasswordSettingErrorPopup> Create();
};

}  // namespace veltrune
