#pragma once

#include <cstdint>

#include "data/user/user_friend.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class CommonPopup;

/// A player who was found by id, with the button that applies to them.
class FriendSearchPopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<FriendSearchPopup> Create(const UserFriend::FriendValue& friendData);

    /// A message one step in front of this popup, already open.
    Ref<CommonPopup> InstantiateCommonPopup(const std::string& message) const;

private:
    void Apply(uint32_t ownId);
    void ShowAnswer(FriendResponseCode code);
};

/// Confirms that the player's id is on the clipboard.
class FriendUUIDCopyPopup : public PopupBase {
public:
    /// The caller copies the id, and opens it.
    static Ref<FriendUUIDCopyPopup> Create();
};

}  // namespace veltrune
