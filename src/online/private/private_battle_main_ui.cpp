/*
 * Draws two player panels from plain calls, keeping label templates, resting positions, scene
 * objects and callbacks but not the values it is told to show. Setup or InitForWatcher has to run
 * before anything else, because the setters and the page animation rely on what it caches. The
 * other player's panel then moves between three looks: masked and empty, masked with an invited
 * friend on it, and unmasked. These looks share the same buttons, labels and colours, so a change
 * of look has to overwrite what the last one left.
 */
#include "online/private/private_battle_main_ui.h"

#include "data/user/user_deck.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "framework/color_utils.h"
#include "framework/framework.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/rank_icon.h"
#include "online/versus_manager.h"
#include "scenes/deck/deck_main_deck_select_table.h"

namespace veltrune {
namespace {

// 120 / 255 is about 0.47, so a greyed rank icon matches the sprite grey that
// SetClientFrameMaskColor puts on the panel.
constexpr Color kRankGray{0.47f, 0.47f, 0.47f, 1};
constexpr float kRankIconScale = 0.6f;
constexpr float kDeckCellScale = 0.6f;

// Inactive objects have to be included: the bubble is still hidden when SetMessage resets its
// alpha, and hidden parts of a panel must take its colours too.
template <class T>
std::vector<Ref<T>> Under(const SceneObject& root) {
    return root->GetComponentsInChildren<T>(Include::kInactiveToo);
}

}  // namespace

void PrivateBattleMainUI::Setup(const std::string& hostFrameName, const std::string& clientFrameName) {
    // Both templates come from the other player's panel and serve for both panels. They must be
    // read before ClientFrameMask() below writes to those labels; a second Setup would find them
    // already filled in, with the placeholders gone.
    _defaultPlayerName = GetChildren<Label>(clientFrameName + "/PlayerName")->Text();
    _defaultWinCount = GetChildren<Label>(clientFrameName + "/WinCount")->Text();
    _hostFrameGO = GetChildren(hostFrameName);
    _clientFrameGO = GetChildren(clientFrameName);
    _vsGO = GetChildren("VS");
    _buttonGO = GetChildren("PreparationButton");
    _roomIdGO = GetChildren("RoomId");
    _defaultHostFramePos = _hostFrameGO.GetLocalPosition();
    _defaultClientFramePos = _clientFrameGO.GetLocalPosition();
    _defaultVSPos = _vsGO.GetLocalPosition();
    // Names come from other players: shown as they are, never read as markup.
    for (const LayoutKind kind : {LayoutKind::kHost, LayoutKind::kClient}) {
        GetChildren<Label>(GetFrameName(kind) + "/PlayerName")->SetMarkup(false);
        GetChildren<Label>(GetFrameName(kind) + "/MessageFrame/Message")->SetMarkup(false);
    }
    ClientFrameMask();
}

void PrivateBattleMainUI::Setup(Action callbackDeckSelectedButton, Action callbackInviteButton,
                                Action callbackMessageButton, Action callbackKickButton) {
    Setup("HostFrame", "ClientFrame");
    SetButtonMotionAndCallback("ClientFrame/InviteButton", std::move(callbackInviteButton),
                               SoundEffectDefine::kPositiveTouch);
    SetButtonMotionAndCallback("HostFrame/MessageButton", std::move(callbackMessageButton),
                               SoundEffectDefine::kPositiveTouch);
    SetButtonMotionAndCallback("ClientFrame/KickButton", std::move(callbackKickButton),
                               SoundEffectDefine::kPositiveTouch);
    // Kept instead of bound, because the deck button does not exist until SetHostDeckView makes
    // it, and is made anew when the deck changes.
    _deckSelectedButtonCallback = std::move(callbackDeckSelectedButton);
}

void PrivateBattleMainUI::InitForWatcher() {
    Setup("HostFrame", "ClientFrame");
    for (const char* button : {"ClientFrame/InviteButton", "HostFrame/MessageButton", "ClientFrame/KickButton"})
        GetChildren(button).SetActive(false);
}

// Page

void PrivateBattleMainUI::PageOpen() {
    SetActive(true);
    // Start points are worked out from the stored resting places, not the current ones, so a page
    // reopened in mid-slide does not drift. With a resting x of -200 the own panel starts at -700
    // and comes back to -200.
    _hostFrameGO.SetLocalPosition(_defaultHostFramePos + Vec3(-kPlayerFrameMoveX, 0, 0));
    _clientFrameGO.SetLocalPosition(_defaultClientFramePos + Vec3(kPlayerFrameMoveX, 0, 0));
    _vsGO.SetLocalPosition(_defaultVSPos + Vec3(0, -kVSMoveY, 0));
    Tween::LocalMoveTo(*_hostFrameGO, _defaultHostFramePos, {.time = kPageDuration});
    Tween::LocalMoveTo(*_clientFrameGO, _defaultClientFramePos, {.time = kPageDuration});
    Tween::LocalMoveTo(*_vsGO, _defaultVSPos, {.time = kPageDuration});
    for (const SceneObject& part : {_hostFrameGO, _clientFrameGO, _vsGO, _buttonGO, _roomIdGO})
        FadeIn(part, kPageDuration);
}

void PrivateBattleMainUI::PageClose(Action callback) {
    _hostFrameGO.SetLocalPosition(_defaultHostFramePos);
    _clientFrameGO.SetLocalPosition(_defaultClientFramePos);
    _vsGO.SetLocalPosition(_defaultVSPos);
    Tween::LocalMoveTo(*_hostFrameGO, _defaultHostFramePos + Vec3(-kPlayerFrameMoveX, 0, 0), {.time = kPageDuration});
    Tween::LocalMoveTo(*_clientFrameGO, _defaultClientFramePos + Vec3(kPlayerFrameMoveX, 0, 0),
                       {.time = kPageDuration});
    Tween::LocalMoveTo(*_vsGO, _defaultVSPos + Vec3(0, -kVSMoveY, 0), {.time = kPageDuration});
    for (const SceneObject& part : {_hostFrameGO, _clientFrameGO, _vsGO, _buttonGO}) FadeOut(part, kPageDuration);
    // The fades and slides here all last kPageDuration, so the callback hung on this one alone
    // marks the end of the whole animation. The page is hidden before the caller hears of it, so
    // another can open in the same area.
    FadeOut(_roomIdGO, kPageDuration, Bind([this, callback] {
                SetActive(false);
                Call(callback);
            }));
}

// Panels

void PrivateBattleMainUI::MakeFrameLayout(LayoutKind kind, const std::string& playerName, int32_t winCount,
                                          uint32_t rankId, std::shared_ptr<const UserDeckValue> deckData) {
    SetMessage(kind, "");
    SetPlayerName(kind, playerName);
    SetWinCount(kind, winCount);
    SetRankIcon(kind, rankId, false);
    if (kind == LayoutKind::kHost) SetHostDeckView(std::move(deckData));
}

void PrivateBattleMainUI::SetMessage(LayoutKind kind, const std::string& message) {
    const SceneObject label = FindChild(GetFrameName(kind) + "/MessageFrame/Message");
    if (!label) return;
    label.GetComponent<Label>()->SetText(message);
    // A bubble with nothing said stands empty: it shows only with a phrase in it.
    const SceneObject bubble = GetChildren(GetFrameName(kind) + "/MessageFrame");
    // Only a bubble that was hidden is reset. One already showing may be fading along with the
    // page, and forcing its alpha to 1 would make it flash.
    if (!message.empty() && !bubble->IsActiveSelf()) {
        // Emptied while the page faded, it kept that fade, which would go on and take the new words away: it stands
        // as plainly as its panel, whose own fades carry it.
        for (const Ref<Widget>& widget : Under<Widget>(bubble)) {
            if (const Ref<TweenAlpha> fade = widget->GetObject().GetComponent<TweenAlpha>()) fade->SetEnabled(false);
            widget->SetAlpha(1);
        }
    }
    bubble.SetActive(!message.empty());
}

// Starts from the template each time, because the label itself has lost its placeholder after the
// first name.
void PrivateBattleMainUI::SetPlayerName(LayoutKind kind, const std::string& name) {
    ReplaceTextString(GetFrameName(kind) + "/PlayerName", ReplaceAll(_defaultPlayerName, "<##NAME##>", name));
}

// A negative count means there is none to show: -1 puts nothing in the placeholder's stead, while
// 0 is a real count and prints as "0".
void PrivateBattleMainUI::SetWinCount(LayoutKind kind, int32_t winCount) {
    const std::string count = winCount < 0 ? "" : std::to_string(winCount);
    ReplaceTextString(GetFrameName(kind) + "/WinCount", ReplaceAll(_defaultWinCount, "<##COUNT##>", count));
}

// The old icon is found by the name given to it below, so without that renaming icons would pile
// up. Rank 0 only removes.
void PrivateBattleMainUI::SetRankIcon(LayoutKind kind, uint32_t rankId, bool isGray) {
    const SceneObject holder = GetChildren(GetFrameName(kind) + "/RankIconGO");
    if (const SceneObject old = holder.FindChild("Icon")) old.DestroySceneObject();
    if (rankId == 0) return;
    const Ref<RankLargeIcon> icon = RankLargeIcon::Create(rankId, 3, holder);
    icon->GetObject().SetName("Icon");
    icon->SetLocalScale(kRankIconScale);
    if (!isGray) return;
    for (const Ref<SpriteWidget>& sprite : Under<SpriteWidget>(icon->GetSceneObject())) sprite->SetColor(kRankGray);
}

// Rebuilds the deck cell from scratch, finding the old one by the name DeckButton. A null deck is
// shown as a default UserDeckValue, so there is still a cell to tap. A watcher gets no cell.
void PrivateBattleMainUI::SetHostDeckView(std::shared_ptr<const UserDeckValue> deckData) {
    if (VersusManager::Instance().IsWatcher()) return;
    const SceneObject holder = GetChildren("HostFrame/DeckView");
    if (const SceneObject old = holder.FindChild("DeckButton")) old.DestroySceneObject();
    if (!deckData) deckData = std::make_shared<UserDeckValue>();
    const Ref<CommonTableCell> cell = DeckMainDeckSelectTable::CreateCell(*deckData);
    const SceneObject cellObject = cell->GetSceneObject();
    cellObject->SetName("DeckButton");
    cellObject.SetParent(holder);
    cellObject.SetLocalPosition(0, 0, 0);
    cellObject.SetLocalScale(kDeckCellScale);
    cellObject.SetLayerAllChildren(holder->GetLayer());
    for (const Ref<Widget>& widget : Under<Widget>(cellObject)) widget->SetDepth(widget->Depth() + 3);
    if (!cellObject.GetComponent<ButtonMotion>()) cellObject.AddComponent<ButtonMotion>();
    // The member follows the newest cell, so SetDeckButtonEnabled reaches only that one. The
    // stored callback is looked up at the tap, not copied now.
    _deckSelectButton = SetButtonMotionAndCallback(
        cellObject, [this] { Call(_deckSelectedButtonCallback); }, SoundEffectDefine::kPositiveTouch);
}

void PrivateBattleMainUI::ColourClientFrame(const Color& sprites, const Color& labels) {
    for (const Ref<SpriteWidget>& sprite : Under<SpriteWidget>(_clientFrameGO)) {
        if (sprite->GetObject().Name() != "InviteButton") sprite->SetColor(sprites);
    }
    for (const Ref<Label>& label : Under<Label>(_clientFrameGO)) {
        // The invite button keeps its own lettering, to stay readable on the greyed panel.
        const Ref<Object> parent = label->GetObject().Parent();
        if (label->GetObject().Name() == "DeckName" || (parent && parent->Name() == "InviteButton")) continue;
        label->SetColor(labels);
    }
}

void PrivateBattleMainUI::SetClientFrameMaskColor(int) {
    ColourClientFrame(Color::Bytes(120, 120, 120), Color::Bytes(156, 147, 116));
}

// Sets fixed colours instead of restoring remembered ones. A rank icon greyed by SetInvitingLayout
// turns white here too, as it hangs under the same panel.
void PrivateBattleMainUI::RemoveClientFrameMaskColor(int) {
    ColourClientFrame(Color::White(), ColorUtils::MakeColorFromColorCode("FFF4CC"));
}

// Returns the panel to empty. For a host it also undoes SetInvitingLayout, whose sprite and
// caption would otherwise stay on the button.
void PrivateBattleMainUI::ClientFrameMask() {
    MakeFrameLayout(LayoutKind::kClient, "", -1, 0, nullptr);
    SetClientFrameMaskColor(0);
    GetChildren("ClientFrame/DeckView").SetActive(false);
    GetChildren("ClientFrame/KickButton").SetActive(false);
    const bool isHost = VersusManager::Instance().IsPrivateBattleHost() && !VersusManager::Instance().IsWatcher();
    const SceneObject invite = GetChildren("ClientFrame/InviteButton");
    invite.SetActive(isHost);
    if (!isHost) return;
    ReplaceSprite(invite, "Button1");
    ReplaceTextString("ClientFrame/InviteButton/Label", "フレンドを招待");
}

void PrivateBattleMainUI::ClientFrameMaskRemove() {
    const bool isHost = VersusManager::Instance().IsPrivateBattleHost() && !VersusManager::Instance().IsWatcher();
    GetChildren("ClientFrame/DeckView").SetActive(true);
    GetChildren("ClientFrame/KickButton").SetActive(isHost);
    GetChildren("ClientFrame/InviteButton").SetActive(false);
    RemoveClientFrameMaskColor(0);
}

// Lays the invited friend over the masked panel, so ClientFrameMask has to have run. The icon is
// greyed separately because its sprites are made after the mask coloured the others.
void PrivateBattleMainUI::SetInvitingLayout(const std::string& name, uint32_t rankId) {
    SetPlayerName(LayoutKind::kClient, name);
    SetRankIcon(LayoutKind::kClient, rankId, true);
    ReplaceSprite("ClientFrame/InviteButton", "Button2");
    // A tap now takes the invitation back.
    ReplaceTextString("ClientFrame/InviteButton/Label", "招待を取り消す");
}

// Swaps the two captions, so a second call puts them back. The host's text is copied first, since
// it is overwritten before it is used.
void PrivateBattleMainUI::ReplaceOwnGuest() {
    const Ref<Label> host = GetChildren<Label>("HostFrame/Sprite/Label");
    const Ref<Label> client = GetChildren<Label>("ClientFrame/Sprite/Label");
    const std::string hostText = host->Text();
    host->SetText(client->Text());
    client->SetText(hostText);
}

void PrivateBattleMainUI::SetPlayerStatusLabel(LayoutKind kind, const std::string& text) {
    ReplaceTextString(GetFrameName(kind) + "/DeckView/Label", text);
}

void PrivateBattleMainUI::SetDeckButtonEnabled(bool enabled) {
    // Empty until SetHostDeckView has built a cell, which it does not do for a watcher.
    if (_deckSelectButton) SetButtonEnabled(_deckSelectButton->GetSceneObject(), enabled);
}

void PrivateBattleMainUI::SetPreparationButtonEnabled(bool enabled) {
    SetButtonEnabled("PreparationButton", enabled);
    const auto& sprite = enabled ? WidgetCommonSprite::_greenButton : WidgetCommonSprite::_grayButton;
    const auto& colors = enabled ? WidgetCommonColor::_greenButton : WidgetCommonColor::_grayButton;
    ReplaceSprite("PreparationButton", sprite._spriteName);
    ReplaceTextColor("PreparationButton/Label", colors._textColor);
    ReplaceTextEffectColor("PreparationButton/Label", colors._effectColor);
}

VELTRUNE_COMPONENT(PrivateBattleMainUI);

}  // namespace veltrune
