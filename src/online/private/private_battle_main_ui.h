/*
 * Keeps the view apart from the room's logic: taps go out through the callbacks given to Setup,
 * and results come back in through the setters. Setup or InitForWatcher comes first, then PageOpen
 * and PageClose bracket each showing.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "framework/widget/widget_base.h"
#include "online/private/private_battle_layout.h"

namespace veltrune {

class ButtonMotion;
struct UserDeckValue;

/// The room's preparation page: the own panel and the other player's, across a "VS" mark, with the ready button and
/// the room's id. It shows what it is told.
class PrivateBattleMainUI : public WidgetBase, public PrivateBattleLayoutInterface {
public:
    // Names a side of the screen, not a role in the room: kHost is the own panel even for a player
    // who joined somebody else's room. Who may invite or kick is asked of VersusManager instead.
    enum class LayoutKind { kHost = 0, kClient = 1 };

    static constexpr float kPageDuration = 0.2f;
    static constexpr float kPlayerFrameMoveX = 500;
    static constexpr float kVSMoveY = 100;

    static std::string GetFrameName(LayoutKind kind) { return kind == LayoutKind::kHost ? "HostFrame" : "ClientFrame"; }

    void Setup(Action callbackDeckSelectedButton, Action callbackInviteButton, Action callbackMessageButton,
               Action callbackKickButton);
    void InitForWatcher();

    void PageOpen() override;
    void PageClose(Action callback) override;

    void MakeFrameLayout(LayoutKind kind, const std::string& playerName, int32_t winCount, uint32_t rankId,
                         std::shared_ptr<const UserDeckValue> deckData);
    void SetMessage(LayoutKind kind, const std::string& message);
    void SetPlayerName(LayoutKind kind, const std::string& name);
    void SetWinCount(LayoutKind kind, int32_t winCount);
    void SetRankIcon(LayoutKind kind, uint32_t rankId, bool isGray);
    void SetHostDeckView(std::shared_ptr<const UserDeckValue> deckData);
    void ClientFrameMask();
    void ClientFrameMaskRemove();
    void SetClientFrameMaskColor(int kind);
    void RemoveClientFrameMaskColor(int kind);
    void ReplaceOwnGuest();
    void SetPlayerStatusLabel(LayoutKind kind, const std::string& text);
    void SetDeckButtonEnabled(bool enabled);
    void SetPreparationButtonEnabled(bool enabled);
    void SetInvitingLayout(const std::string& name, uint32_t rankId);

private:
    void Setup(const std::string& hostFrameName, const std::string& clientFrameName);
    /// Sprites and labels of the other panel, except the invite button and the deck's name.
    void ColourClientFrame(const Color& sprites, const Color& labels);

    // Label texts with their placeholders still in them, kept because the labels themselves lose
    // these at the first fill-in.
    std::string _defaultPlayerName;
    std::string _defaultWinCount;
    SceneObject _hostFrameGO;
    SceneObject _clientFrameGO;
    SceneObject _vsGO;
    SceneObject _buttonGO;
    SceneObject _roomIdGO;
    // Belongs to the present deck cell; empty until SetHostDeckView makes one.
    Ref<ButtonMotion> _deckSelectButton;
    // Resting places of the sliding parts, read in Setup; the page animation works in offsets from
    // them.
    Vec3 _defaultHostFramePos{0};
    Vec3 _defaultClientFramePos{0};
    Vec3 _defaultVSPos{0};
    Action _deckSelectedButtonCallback;
};

}  // namespace veltrune
