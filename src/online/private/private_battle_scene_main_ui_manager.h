#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/popup/popup_base.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/footer_kind.h"
#include "online/private/private_battle_main_ui.h"

namespace veltrune {

class ButtonMotion;
struct UserDeckValue;

/// The private room's screen: title, room id and password, the ready button, and four pages in one place.
class PrivateBattleSceneMainUIManager : public SceneMainUIBase {
public:
    enum class PageKind { kPreparation = 0, kMessageSelect = 1, kDeckSelect = 2, kFriendInvite = 3 };
    using Kind = PrivateBattleMainUI::LayoutKind;

    /// The host arguments describe the own side; for a watcher, the watched player.
    void Setup(const std::string& password, const std::string& hostName, uint32_t hostRankId, int32_t hostWinCnt,
               std::shared_ptr<const UserDeckValue> hostDeck);
    void SetSearchId(const std::string& searchId);
    void SetClientJoinLayout(const std::string& playerName, int32_t winCount, uint32_t rankId,
                             std::shared_ptr<const UserDeckValue> deckData);
    void ChangePlayerStatusToSelectingDeck(Kind player);
    void ChangePlayerStatusToPreparing(Kind player);
    void ChangePlayerStatusToPrepared(Kind player);
    void SetClientLeaveLayout();
    void SetMessage(Kind kind, const std::string& message);
    void ReplaceOwnGuest();
    void SetIsReady();
    void SetReadyButtonEnabled(bool enabled);
    void SetPreparationButton();
    /// The ready button as it is before a toggle: "準備完了", with the deck button usable.
    void ResetReadyButton();
    void ReplaceHomeSceneLayout(FooterKind kind, int viewKind, Action exitCallback);
    void CloseLeaveCheckPopup();
    const std::string& MessageOfMyself() const { return _messageOfMyself; }

    void PageOpen();
    void PageClose(Action callback);

private:
    PrivateBattleMainUI& Preparation() const;
    PrivateBattleLayoutInterface& Page(PageKind kind) const;
    void ChangePage(PageKind kind);
    void OpenSubPage(PageKind kind);
    void ReturnAction();
    void OnDeckButton();
    void OnInviteButton();
    void OnKickButton();
    void OnDeckChosen(std::shared_ptr<const UserDeckValue> deck);
    void OnPhraseChosen(const std::string& phrase);
    void OnFriendChosen(uint32_t ownId);
    void CancelInvitation();
    void WriteTitle();
    void BackToPreparation();

    std::string _messageOfMyself;
    PageKind _kind = PageKind::kPreparation;
    /// By `PageKind`; each is also a `PrivateBattleLayoutInterface`.
    std::array<Ref<WidgetBase>, 4> _pageList;
    Ref<ButtonMotion> _preparationButton;
    bool _isReady = false;
    bool _isInviting = false;
    Ref<PopupBase> _leaveCheckPopup;
};

}  // namespace veltrune
