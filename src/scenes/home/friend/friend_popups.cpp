/*
 * Shows two small popups of the friend screen: one for a user found by search, who can be sent an
 * application, and one with the player's own id. Apply switches the button off and sends the
 * request, and ShowAnswer turns the reply into a changed look or a message on top.
 */
#include "scenes/home/friend/friend_popups.h"

#include "data/user/user_data.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/rank_icon.h"
#include "scenes/home/friend/friend_popup.h"

namespace veltrune {
namespace {

constexpr char kApplyButton[] = "Popup/FriendData/AcceptButton";
constexpr Color kAppliedTint = Color::Hex(0x898989);

}  // namespace

Ref<FriendSearchPopup> FriendSearchPopup::Create(const UserFriend::FriendValue& friendData) {
    const auto popup = WidgetManager::CreateTemplate<FriendSearchPopup>("UI/Scenes/HomeScene/FriendSearchPopup");
    popup->ReplaceTextString("Popup/FriendData/UserName", friendData._name);
    popup->ReplaceTextString("Popup/FriendData/Title", friendData.MakeLoginDateView());
    RankSmallIcon::Create(friendData._rankId, 4, popup->GetChildren("Popup/FriendData/RankIcon"));
    popup->SetCloseButton();
    popup->SetButtonMotionAndCallback(kApplyButton, [popup, id = friendData._ownId] { popup->Apply(id); }, false);
    return popup;
}

void FriendSearchPopup::Apply(uint32_t ownId) {
    // Stays off whatever the answer is, so one popup sends at most one application by this button.
    SetButtonEnabled(kApplyButton, false);
    SceneBase::GetInstance()->SetIsTouchActive(true, false);
    UserFriend::Instance().ApplyRequest(ownId, [popup = Ref<FriendSearchPopup>(this)](FriendResponseCode code) {
        // Comes before the test of the popup, so that the touch setting changed for the request is
        // restored even if the popup has gone in the meantime.
        SceneBase::GetInstance()->SetIsTouchActive(true, true);
        if (popup) popup->ShowAnswer(code);
    });
}

void FriendSearchPopup::ShowAnswer(FriendResponseCode code) {
    switch (code) {
        case FriendResponseCode::kSuccess:
            ReplaceTextString("Popup/FriendData/Title", "申請中");
            // The tint is applied on success alone; after a refusal the button is disabled but
            // keeps its sprite colour.
            ReplaceSpriteColor(kApplyButton, kAppliedTint);
            ReplaceTextColor(std::string(kApplyButton) + "/Label", kAppliedTint);
            break;
        case FriendResponseCode::kMyMax:
            InstantiateCommonPopup("申請中/承認待ち数が\n上限に達しています。\n申請することはできません。");
            break;
        case FriendResponseCode::kFriendMax:
            InstantiateCommonPopup("相手の申請中/承認待ち数が\n上限に達しています。\n申請することはできません。");
            break;
        case FriendResponseCode::kAlreadyOpponent: {
            const Ref<CommonPopup> message =
                InstantiateCommonPopup("既に申請されています。\n申請することはできません。");
            // The other user has applied first, so the badge on the friend popup may be out of
            // date. That popup is looked up only when the message has closed, because it may no
            // longer be there by then.
            message->SetCloseEndCallback([] {
                if (const SceneObject friends = UIRootManager::Root().FindChild("FriendPopup"))
                    friends.GetComponent<FriendPopup>()->SetApplyIcon();
            });
            break;
        }
        default: break;
    }
}

Ref<CommonPopup> FriendSearchPopup::InstantiateCommonPopup(const std::string& message) const {
    const Ref<CommonPopup> popup = CommonPopup::Create(message);
    // One above this popup, so the message is not hidden behind it.
    popup->SetDepth(GetDepth() + 1);
    popup->Open();
    return popup;
}

Ref<FriendUUIDCopyPopup> FriendUUIDCopyPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<FriendUUIDCopyPopup>("UI/Scenes/HomeScene/FriendUUIDCopyPopup");
    popup->ReplaceTextString("Popup/id", UserData::Instance().GetValue()->_playerId);
    popup->SetCloseButton();
    return popup;
}

VELTRUNE_COMPONENT(FriendSearchPopup);
VELTRUNE_COMPONENT(FriendUUIDCopyPopup);

}  // namespace veltrune
