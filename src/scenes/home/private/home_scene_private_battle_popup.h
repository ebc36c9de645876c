#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/home/battle_menu_popup.h"

namespace veltrune {

class CommonTableView;
class InputField;

/// Where private battles start: the friends' rooms, a new room, and the search by a room's id.
class HomeScenePrivateBattlePopup : public BattleMenuPopup {
public:
    enum class MainLayoutKind { kNone = -1, kFriend = 0, kRoomCreate = 1, kSearch = 2 };

    /// One room, as the lists and the search give it. Every value comes as text.
    struct FriendValue {
        uint32_t _ownId = 0;
        std::string _name;
        /// Empty when the friend has no room.
        std::string _roomId;
        std::string _searchId;
        int32_t _state = 0;
        bool _isPassword = false;
        bool _isWatch = false;
        uint32_t _rankId = 0;
        bool _isInvite = false;

        /// Throws FormatError for a malformed entry.
        static FriendValue Parse(const Json& entry);
    };

    /// On the friend tab; the caller opens it.
    static Ref<HomeScenePrivateBattlePopup> Create();

private:
    void Setup();
    void SetLayout(MainLayoutKind kind);
    void ShowPage();
    void ShowFriendList(const Json& reply);
    void CreateRoomView(WidgetBase& cell, const FriendValue& entry);
    void JoinRoom(const FriendValue& entry, bool isWatch);
    void PasswordIconCallback();
    void SetPasswordViewEnableColor(bool enabled);
    void WatchIconCallback();
    void CreateButtonCallback();
    void SearchButtonCallback();
    void ShowSearchResult(const Json& reply);
    void SetInviteIcon();

    MainLayoutKind _kind = MainLayoutKind::kNone;
    std::vector<FriendValue> _friendList;
    Ref<CommonTableView> _table;
    SceneObject _passwordIconGO;
    SceneObject _watchIconGO;
    Ref<BoxCollider> _passwordCollider;
    bool _isCreatePassword = false;
    bool _isCreateWatch = true;
    SceneObject _roomFindLabel;
    SceneObject _roomFindGO;
    SceneObject _roomFindInputGO;
    SceneObject _friendInviteIcon;
};

}  // namespace veltrune
