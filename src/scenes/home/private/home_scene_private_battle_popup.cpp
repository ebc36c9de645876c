/*
 * Shows three pages for private battles: friends' rooms, a form for a new room, and a search.
 * SetLayout records the chosen page, closes the friend table if one is up, and ShowPage then draws
 * from _kind, asking the server first for the friend page. Replies pass through
 * FriendValue::Parse, and CreateRoomView fills both the friend cells and the search result, whose
 * buttons lead to JoinRoom. Joining sends a request, after a password popup when the room is
 * locked, while creating a room changes the scene directly. The form's two switches live in
 * members, so they survive a change of page.
 */
#include "scenes/home/private/home_scene_private_battle_popup.h"

#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "engine/scene/collider.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "framework/color_utils.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/string_extension.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/now_loading.h"
#include "framework/widget/rank_icon.h"
#include "net/http_manager.h"
#include "online/private/private_battle_popups.h"
#include "online/private/private_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {
namespace {

using FriendValue = HomeScenePrivateBattlePopup::FriendValue;

constexpr char kTemplate[] = "UI/Scenes/HomeScene/HomeScenePrivateBattlePopup";
constexpr char kCellTemplate[] = "UI/Scenes/HomeScene/PrivateBattleFriendTableCell";
constexpr char kNoneMessage[] = "Popup/NoneMessage";
constexpr char kPasswordInput[] = "Popup/Values/RoomCreate/InputField";
constexpr char kSearchButtonLabel[] = "Popup/Values/Search/Button/Label";
// Indexed by the values of MainLayoutKind, 0 to 2, so the order must match that enum: a tap on the
// third tab casts 2 to kSearch.
const std::vector<std::string> kPageNames = {"Friend", "RoomCreate", "Search"};
constexpr Color kGrey = Color::Bytes(120, 120, 120);

/// The value of a flag that travels as text: only "1" is true.
bool IsOne(const Json& entry, std::string_view key) { return TextAt(entry, key) == "1"; }

/// A cell that is not in a table: the search result.
class PrivateRoomCell : public WidgetBase {};

void TintSprites(Object& root, const Color& color) {
    for (const Ref<SpriteWidget>& sprite : root.GetComponentsInChildren<SpriteWidget>(Include::kInactiveToo))
        sprite->SetColor(color);
}

}  // namespace

// Refuses null, an array or a bare value before a key is read. The flags go through IsOne, so an
// "is_watch" of "true" reads as false, just like "0".
FriendValue FriendValue::Parse(const Json& entry) {
    if (!entry.is_object()) throw FormatError("a room entry that is not an object");
    return {._ownId = NumberAt<uint32_t>(entry, "own_id"),
            ._name = TextAt(entry, "name"),
            ._roomId = TextAt(entry, "room_id"),
            ._searchId = TextAt(entry, "search_id"),
            ._state = NumberAt<int32_t>(entry, "state"),
            ._isPassword = IsOne(entry, "is_password"),
            ._isWatch = IsOne(entry, "is_watch"),
            ._rankId = NumberAt<uint32_t>(entry, "rank_id"),
            ._isInvite = IsOne(entry, "is_invite")};
}

Ref<HomeScenePrivateBattlePopup> HomeScenePrivateBattlePopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<HomeScenePrivateBattlePopup>(kTemplate);
    popup->Setup();
    return popup;
}

void HomeScenePrivateBattlePopup::Setup() {
    SetupTabs(kPageNames);
    ShowOnFooter(HomeSceneBattleUI::SubViewKind::knone);
    GetChildren(kNoneMessage).SetActive(false);
    for (size_t i = 0; i < kPageNames.size(); ++i) {
        SetButtonCallback("Popup/Tabs/" + kPageNames[i], [this, i] {
            if (HttpManager::Instance().IsWait()) SetLayout(static_cast<MainLayoutKind>(i));
        });
    }
    // Fetched before the first SetLayout, because SetInviteIcon runs inside it and writes to this
    // icon.
    _friendInviteIcon = GetChildren("Popup/Tabs/Friend/Icon");
    _friendInviteIcon.SetActive(false);
    SetCloseButton();
    SetButtonMotionAndCallback("Popup/DescriptionButton", [] {
        TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kBattleMultiPrivate);
    });

    // Can run before the fetches below only because the friend page uses none of them; the
    // room-creation page needs _watchIconGO, _passwordIconGO and _passwordCollider, so starting on
    // it would mean moving this call down.
    SetLayout(MainLayoutKind::kFriend);
    _passwordIconGO = GetChildren("Popup/Values/RoomCreate/PasswordIcon/Value");
    _watchIconGO = GetChildren("Popup/Values/RoomCreate/WatchIcon/Value");
    _passwordCollider = GetChildren(kPasswordInput)->GetComponent<BoxCollider>();
    _roomFindLabel = GetChildren("Popup/Values/Search/FindLabel");
    _roomFindGO = GetChildren("Popup/Values/Search/FindViewGO");
    _roomFindInputGO = GetChildren("Popup/Values/Search/InputField");
    _roomFindLabel.SetActive(false);
    SetButtonMotionAndCallback("Popup/Values/RoomCreate/PasswordIcon", [this] { PasswordIconCallback(); });
    SetButtonMotionAndCallback("Popup/Values/RoomCreate/WatchIcon", [this] { WatchIconCallback(); });
    SetButtonMotionAndCallback("Popup/Values/RoomCreate/CreateButton", [this] { CreateButtonCallback(); });
    SetButtonMotionAndCallback("Popup/Values/Search/Button", [this] { SearchButtonCallback(); });

    SetOpenEndCallback([] {
        if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, true);
        TutorialManager::Instance().OpenTutorialDescriptionFirstTime(TutorialDescription::kBattleMultiPrivate);
    });
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

// Tabs

void HomeScenePrivateBattlePopup::SetLayout(MainLayoutKind kind) {
    // _kind starts as kNone, so the first call passes; a second tap on the open tab ends here and
    // sends no new request.
    if (_kind == kind) return;
    _kind = kind;
    SetInviteIcon();
    // The table leaves the member before its close effect starts, so another call meanwhile can't
    // close it twice. ShowPage reads _kind when the effect ends, not when it was queued here.
    if (const Ref<CommonTableView> table = std::exchange(_table, nullptr)) {
        return table->VerticalCloseEffect(Bind([this] { ShowPage(); }));
    }
    ShowPage();
}

void HomeScenePrivateBattlePopup::ShowPage() {
    if (_kind == MainLayoutKind::kFriend) {
        const Ref<NowLoading> loading = NowLoading::Show();
        HttpManager::Instance().Post("/battle/private/get_list.php", Bind([this, loading](const Json& reply) {
                                         if (loading) loading->DestroySceneObject();
                                         ShowFriendList(reply);
                                         return true;
                                     }),
                                     [loading] {
                                         if (loading) loading->DestroySceneObject();
                                     });
        return;
    }
    SetTabsButton(static_cast<int>(_kind));
    if (_kind == MainLayoutKind::kRoomCreate) {
        // Writes both switches from their members again, so the form shows what was last chosen.
        // The collider follows the password switch, so the input takes touches only while a
        // password is wanted.
        _watchIconGO.SetActive(_isCreateWatch);
        _passwordIconGO.SetActive(_isCreatePassword);
        _passwordCollider->SetEnabled(_isCreatePassword);
        SetPasswordViewEnableColor(_isCreatePassword);
    }
    GetChildren(kNoneMessage).SetActive(false);
}

void HomeScenePrivateBattlePopup::SetInviteIcon() {
    UserBattle::Instance().IsPrivateBattleInviteRequest(
        Bind([this](bool isInvite) { _friendInviteIcon.SetActive(isInvite); }));
}

void HomeScenePrivateBattlePopup::ShowFriendList(const Json& reply) {
    _friendList.clear();
    const Json& entries = Member(reply, "friend_data");
    // Rooms come as an object whose keys are ignored; any other shape, such as an empty array,
    // leaves the list empty.
    if (entries.is_object()) {
        for (const auto& [key, entry] : entries.items()) _friendList.push_back(FriendValue::Parse(entry));
    }
    // Guards against a reply that arrives once another page is chosen: the list is stored, but
    // nothing is drawn over that page.
    if (_kind != MainLayoutKind::kFriend) return;
    SetTabsButton(static_cast<int>(_kind));
    ReplaceTextString("Popup/Values/Friend/Number/Now", _friendList.size());
    ReplaceTextString("Popup/Values/Friend/Number/Max", UserData::Instance().GetValue()->_friendMax);
    // An empty list shows the message and makes no table, so _table stays null and the next change
    // of page skips the close effect.
    GetChildren(kNoneMessage).SetActive(_friendList.empty());
    if (_friendList.empty()) return;
    _table = CommonTableView::Create(
        GetChildren("Popup/Values/Friend/TableView"), kCellTemplate, static_cast<int>(_friendList.size()), 4,
        Bind([this](CommonTableCell& cell, int index) { CreateRoomView(cell, _friendList.at(index)); }),
        CommonTableView::CellButtonKind::kNone);
    _table->VerticalOpenEffect();
}

// Cells

void HomeScenePrivateBattlePopup::CreateRoomView(WidgetBase& cell, const FriendValue& entry) {
    RankSmallIcon::Create(entry._rankId, 6, cell.GetChildren("Icon"));
    cell.GetChildren("InviteIcon").SetActive(false);
    cell.ReplaceTextString("Name", entry._name);
    if (!entry._isPassword) {
        cell.GetChildren("EnterButton/LockIcon").SetActive(false);
        cell.GetChildren("WatchButton/LockIcon").SetActive(false);
    }
    if (entry._roomId.empty()) {
        // No room to enter, so neither button gets a callback. The tint reaches sprites only,
        // hidden ones too, which is why the two texts are coloured separately.
        TintSprites(cell.GetObject(), kGrey);
        cell.ReplaceTextColor("Name", Color::Bytes(156, 147, 116));
        cell.ReplaceTextColor("Title", Color::Bytes(146, 116, 57));
    } else {
        // Entering and watching are decided apart. With state 2 and an "is_watch" of "0" the room
        // can be entered, the watch button is grey and has no callback, and the title says a
        // battle is on; with state 3 entering is refused under the same title.
        if (entry._state == 1 || entry._state == 2) {
            cell.SetButtonMotionAndCallback("EnterButton", Bind([this, entry] { JoinRoom(entry, false); }));
        } else {
            cell.ReplaceSpriteColor("EnterButton", kGrey);
        }
        if (entry._isWatch) {
            cell.SetButtonMotionAndCallback("WatchButton", Bind([this, entry] { JoinRoom(entry, true); }));
        } else {
            cell.ReplaceSpriteColor("WatchButton", kGrey);
        }
    }
    std::string title;
    if (entry._state == 1) title = entry._isInvite ? "ルーム招待中！" : "対戦相手募集中！";
    if (entry._state == 2 || entry._state == 3) title = "対戦中…";
    cell.ReplaceTextString("Title", title);
    cell.GetChildren("InviteIcon").SetActive(entry._isInvite);
}

void HomeScenePrivateBattlePopup::JoinRoom(const FriendValue& entry, bool isWatch) {
    const std::string roomId = entry._roomId;
    const std::string searchId = entry._searchId;
    const uint32_t watchingOwnId = isWatch ? entry._ownId : 0;
    const Action join = [roomId, searchId, watchingOwnId] {
        VersusManager::Instance().PrivateBattleJoinRequest(roomId, watchingOwnId, [roomId, searchId] {
            PrivateBattleSceneManager::ReplaceSceneByClient(roomId, searchId);
        });
    };
    if (!entry._isPassword) return join();
    PrivateBattlePasswordPopup::Create(roomId, join)->Open();
}

// Room creation

void HomeScenePrivateBattlePopup::PasswordIconCallback() {
    _isCreatePassword = !_isCreatePassword;
    _passwordCollider->SetEnabled(_isCreatePassword);
    _passwordIconGO.SetActive(_isCreatePassword);
    SetPasswordViewEnableColor(_isCreatePassword);
}

void HomeScenePrivateBattlePopup::SetPasswordViewEnableColor(bool enabled) {
    ReplaceSpriteColor(kPasswordInput, ColorUtils::MakeColorFromColorCode(enabled ? "FFFFFFFF" : "787878FF"));
    ReplaceTextColor(std::string(kPasswordInput) + "/Label",
                     ColorUtils::MakeColorFromColorCode(enabled ? "FEFAECFF" : "9C9374FF"));
}

void HomeScenePrivateBattlePopup::WatchIconCallback() {
    _isCreateWatch = !_isCreateWatch;
    _watchIconGO.SetActive(_isCreateWatch);
}

void HomeScenePrivateBattlePopup::CreateButtonCallback() {
    // The empty string stands for a room without a password, so text left in the disabled field is
    // not sent.
    if (!_isCreatePassword) return PrivateBattleSceneManager::ReplaceSceneByHost("", _isCreateWatch);
    // With a limit of 4, four kana pass although they take 12 bytes in UTF-8; three characters or
    // none bring up the error popup and no change of scene.
    const Ref<InputField> input = GetChildren<InputField>(kPasswordInput);
    // The field's limit is the only length a password may have; it counts characters.
    if (std::ssize(ToUtf32(input->Value())) != input->CharacterLimit()) {
        return PrivateBattlePasswordSettingErrorPopup::Create()->Open();
    }
    PrivateBattleSceneManager::ReplaceSceneByHost(input->Value(), _isCreateWatch);
}

// Search

void HomeScenePrivateBattlePopup::SearchButtonCallback() {
    // One button serves both steps, told apart by whether the input is visible. With a result on
    // show it removes the cell that ShowSearchResult named "Frame" and brings the input back
    // without a request.
    if (!_roomFindInputGO->IsActiveSelf()) {
        if (const SceneObject found = _roomFindGO.FindChild("Frame")) found.DestroySceneObject();
        _roomFindLabel.SetActive(false);
        _roomFindGO.SetActive(false);
        _roomFindInputGO.SetActive(true);
        return;
    }
    ReplaceTextString(kSearchButtonLabel, "再検索");
    const Ref<NowLoading> loading = NowLoading::Show();
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    if (scene) scene->SetIsTouchActive(true, false);
    const Json param{{"search_id", GetChildren<InputField>("Popup/Values/Search/InputField")->Value()}};
    // Shared by success and failure, so both remove the loading widget and give touch back. It
    // holds the scene fetched before the request, so it restores the one it changed.
    const auto restore = [loading, scene] {
        if (loading) loading->DestroySceneObject();
        if (scene) scene->SetIsTouchActive(true, true);
    };
    HttpManager::Instance().Post("/battle/private/search.php", param, Bind([this, restore](const Json& reply) {
                                     // Runs before the result is read, because ShowSearchResult
                                     // can throw on a malformed reply and would otherwise leave
                                     // touch off.
                                     restore();
                                     ShowSearchResult(reply);
                                     return true;
                                 }),
                                 restore);
}

void HomeScenePrivateBattlePopup::ShowSearchResult(const Json& reply) {
    if (HasMember(reply, "error_message")) {
        CommonPopup::Create(StringExtension::ReplaceNewLine(TextAt(reply, "error_message")))->Open();
        return;
    }
    const FriendValue entry = FriendValue::Parse(reply);
    _roomFindLabel.SetActive(true);
    _roomFindGO.SetActive(true);
    _roomFindInputGO.SetActive(false);
    const SceneObject frame = WidgetManager::CreateTemplate(kCellTemplate, _roomFindGO);
    frame->SetName("Frame");
    const Ref<PrivateRoomCell> cell = frame.AddComponent<PrivateRoomCell>();
    CreateRoomView(*cell, entry);
    // Adding the same 5 to each widget lifts the cell while keeping its inner order: depths 2 and
    // 4 become 7 and 9. It comes after CreateRoomView so that widgets made there are lifted too.
    for (const Ref<Widget>& widget : frame->GetComponentsInChildren<Widget>(Include::kInactiveToo))
        widget->SetDepth(widget->Depth() + 5);
}

VELTRUNE_COMPONENT(HomeScenePrivateBattlePopup);

}  // namespace veltrune
