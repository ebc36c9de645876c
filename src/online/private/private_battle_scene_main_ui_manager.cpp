/*
 * Drives the screen of a private battle room, from its first layout to the way out. Setup must
 * come first, since it fills the page list and wires the buttons that the other methods rely on.
 * After that, taps end in calls to VersusManager or a post to the server, while the scene manager
 * calls the public methods when other members act. The current page kind decides what going back
 * means, and a leave under way makes the choice handlers do nothing. Leaving itself runs through a
 * question, the leave call, a closing message and then the home scene.
 */
#include "online/private/private_battle_scene_main_ui_manager.h"

#include "data/data_manager.h"
#include "data/user/user_deck.h"
#include "engine/ui/label.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/string_extension.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/now_loading.h"
#include "net/http_manager.h"
#include "online/presence/socket_io_service.h"
#include "online/private/private_battle_popups.h"
#include "online/private/private_battle_scene_manager.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kPreparationButton[] = "MainUI/PreparationButton";
// Indexed by PageKind, like kPageChildren below, so both arrays must keep the enum's order:
// kDeckSelect is 2 and picks "デッキ選択" here and "DeckSelectUI" there.
constexpr const char* kTitles[] = {"プライベートバトル", "コメント選択", "デッキ選択", "招待フレンド選択"};
constexpr const char* kPageChildren[] = {"MainUI", "MessageSelectUI", "DeckSelectUI", "FriendInviteUI"};

VersusManager& Versus() { return VersusManager::Instance(); }
uint32_t OwnId() { return DataManager::Instance().GetOwnId(); }

/// Once the leave is posted, the screen stays up under the closing messages, and a click that was under way can still
/// land on it. The room is gone by then, so nothing on the screen may ask anything more of it.
bool IsLeaving() { return Versus().IsPrivateBattleLeaving(); }

}  // namespace

void PrivateBattleSceneMainUIManager::Setup(const std::string& password, const std::string& hostName,
                                            uint32_t hostRankId, int32_t hostWinCnt,
                                            std::shared_ptr<const UserDeckValue> hostDeck) {
    const bool isWatcher = Versus().IsWatcher();
    if (password.empty()) {
        GetChildren("MainUI/Password").SetActive(false);
    } else {
        ReplaceTextString("MainUI/Password/Value", password);
        const SceneObject roomId = GetChildren("MainUI/RoomId");
        // The shift is relative to the current position, so a second Setup on the same widget
        // would add to it: a y of 0 becomes 55, then 110. MakeUI in the scene manager builds a new
        // widget for each Setup.
        roomId.SetLocalPositionY(roomId.GetLocalPosition().y + 55);
        const SceneObject block = GetChildren("MainUI/Password");
        block.SetLocalPositionY(block.GetLocalPosition().y - 20);
    }
    // For a watcher _preparationButton stays null, and SetReadyButtonEnabled takes that null as
    // its sign to do nothing.
    if (isWatcher) {
        GetChildren(kPreparationButton).SetActive(false);
    } else {
        _preparationButton = SetButtonMotionAndCallback(
            kPreparationButton, [this] { SetPreparationButton(); }, SoundEffectDefine::kPositiveTouch);
        // Being ready needs a deck with something in it. A null or empty deck leaves the button
        // off until OnDeckChosen turns it on.
        SetReadyButtonEnabled(hostDeck && !hostDeck->IsEmpty());
    }

    // PageOpen and PageClose reach their page through this list, so it has to be filled before the
    // first page change.
    for (size_t i = 0; i < _pageList.size(); ++i) _pageList[i] = GetChildren<WidgetBase>(kPageChildren[i]);
    PrivateBattleMainUI& preparation = Preparation();
    // Only a player's page is given the deck, invite, message and kick callbacks; a watcher's page
    // is set up without them.
    if (isWatcher) {
        preparation.InitForWatcher();
    } else {
        preparation.Setup(Bind([this] { OnDeckButton(); }), Bind([this] { OnInviteButton(); }),
                          Bind([this] { OpenSubPage(PageKind::kMessageSelect); }), Bind([this] { OnKickButton(); }));
    }
    preparation.MakeFrameLayout(Kind::kHost, hostName, hostWinCnt, hostRankId, std::move(hostDeck));

    GetChildren<PrivateBattleMessageSelectUI>("MessageSelectUI")
        ->SetSelectedCallback(Bind([this](const std::string& phrase) { OnPhraseChosen(phrase); }));
    GetChildren<PrivateBattleDeckSelectUI>("DeckSelectUI")
        ->Setup(Bind([this](std::shared_ptr<const UserDeckValue> deck) { OnDeckChosen(std::move(deck)); }));
    GetChildren<PrivateBattleFriendInviteUI>("FriendInviteUI")
        ->Setup(Bind([this](const UserFriend::FriendValue& entry) { OnFriendChosen(entry._ownId); }));
    // MainUI is left out because _kind starts as kPreparation. The visible page and _kind have to
    // agree from the start, as PageClose closes whatever page _kind names.
    for (const char* page : {"MessageSelectUI", "DeckSelectUI", "FriendInviteUI"}) GetChildren(page).SetActive(false);

    SetButtonMotionAndCallback("BackButton", [this] { ReturnAction(); }, SoundEffectDefine::kNegativeTouch);
    // This entry goes on the back key stack before that of any sub page, so it is what the key
    // does while no sub page has put its own on top.
    PrivateBattleSceneManager::SetBackKeyCallback(Bind([this] {
        ReplaceHomeSceneLayout(FooterKind::kBattle, static_cast<int>(HomeSceneBattleUI::ViewKind::kVersus), nullptr);
    }));
    WriteTitle();
}

PrivateBattleMainUI& PrivateBattleSceneMainUIManager::Preparation() const {
    return *GetChildren<PrivateBattleMainUI>("MainUI");
}

// A page that lacks the interface makes the reference cast throw std::bad_cast, and at() throws
// for an index outside the array, so a mismatch shows at once.
PrivateBattleLayoutInterface& PrivateBattleSceneMainUIManager::Page(PageKind kind) const {
    return dynamic_cast<PrivateBattleLayoutInterface&>(*_pageList.at(static_cast<size_t>(kind)));
}

void PrivateBattleSceneMainUIManager::SetSearchId(const std::string& searchId) {
    ReplaceTextString("MainUI/RoomId/Value", searchId);
}

// Panels

void PrivateBattleSceneMainUIManager::SetClientJoinLayout(const std::string& playerName, int32_t winCount,
                                                          uint32_t rankId,
                                                          std::shared_ptr<const UserDeckValue> deckData) {
    // Also serves to refresh a guest who is already shown. The deck may be null: on a join the
    // scene manager passes only name, wins and rank. The status label comes from the flag in
    // VersusManager, not from an argument, so that flag must be up to date before the call.
    PrivateBattleMainUI& preparation = Preparation();
    preparation.MakeFrameLayout(Kind::kClient, playerName, winCount, rankId, std::move(deckData));
    Versus().IsPrivateBattleEnemyReady() ? ChangePlayerStatusToPrepared(Kind::kClient)
                                         : ChangePlayerStatusToPreparing(Kind::kClient);
    preparation.ClientFrameMaskRemove();
}

void PrivateBattleSceneMainUIManager::ChangePlayerStatusToSelectingDeck(Kind player) {
    Preparation().SetPlayerStatusLabel(player, "デッキ選択中");
}

void PrivateBattleSceneMainUIManager::ChangePlayerStatusToPreparing(Kind player) {
    Preparation().SetPlayerStatusLabel(player, "準備中");
}

void PrivateBattleSceneMainUIManager::ChangePlayerStatusToPrepared(Kind player) {
    Preparation().SetPlayerStatusLabel(player, "準備完了");
}

// Used both when the guest goes and when an invitation is cancelled. Clearing _isInviting is what
// makes the invite button open the friend list again instead of cancelling.
void PrivateBattleSceneMainUIManager::SetClientLeaveLayout() {
    Preparation().ClientFrameMask();
    Preparation().SetWinCount(Kind::kHost, 0);
    _isInviting = false;
}

void PrivateBattleSceneMainUIManager::SetMessage(Kind kind, const std::string& message) {
    Preparation().SetMessage(kind, message);
}

void PrivateBattleSceneMainUIManager::ReplaceOwnGuest() { Preparation().ReplaceOwnGuest(); }

// Ready

void PrivateBattleSceneMainUIManager::SetIsReady() {
    // Nothing in this class sets this back to false. Once the battle is starting,
    // SetPreparationButton ignores every further tap on this widget.
    _isReady = true;
    SetReadyButtonEnabled(false);
}

void PrivateBattleSceneMainUIManager::SetReadyButtonEnabled(bool enabled) {
    if (_preparationButton) Preparation().SetPreparationButtonEnabled(enabled);
}

// Inactive children are searched too, so the label is found even while it is hidden.
Ref<Label> FirstLabelUnder(const SceneObject& button) {
    return button->GetComponentInChildren<Label>(Include::kInactiveToo);
}

void PrivateBattleSceneMainUIManager::SetPreparationButton() {
    if (_isReady || IsLeaving()) return;
    // Read before PrivateBattleReady is called, as the one button both declares ready and takes it
    // back. The look is set for the state after the tap: a player who is not ready gives false, so
    // the deck button goes off and the label becomes "解除"; the next tap finds true and does the
    // reverse.
    const bool isWithdrawing = Versus().IsPrivateBattleMyReady();
    Preparation().SetDeckButtonEnabled(isWithdrawing);
    FirstLabelUnder(GetChildren(kPreparationButton))->SetText(isWithdrawing ? "準備完了" : "解除");
    Versus().PrivateBattleReady();
}

// Changes the look alone. The caller still has to withdraw the ready, as CallbackOtherUserLeave
// does by calling PrivateBattleReady right after this.
void PrivateBattleSceneMainUIManager::ResetReadyButton() {
    Preparation().SetDeckButtonEnabled(true);
    FirstLabelUnder(GetChildren(kPreparationButton))->SetText("準備完了");
}

// Pages

void PrivateBattleSceneMainUIManager::WriteTitle() {
    ReplaceTextString("Title/Label", kTitles[static_cast<int>(_kind)]);
}

void PrivateBattleSceneMainUIManager::PageOpen() {
    Page(_kind).PageOpen();
    WriteTitle();
}

// The title follows _kind as it stands after the page's own PageClose returns: still the old
// page's if the callback is yet to come, the new page's if it has already run.
void PrivateBattleSceneMainUIManager::PageClose(Action callback) {
    Page(_kind).PageClose(std::move(callback));
    WriteTitle();
}

// _kind moves only inside the close callback, because PageClose picks the page to close by _kind
// and PageOpen the page to open. Setting it earlier would close the page that is about to be
// shown.
void PrivateBattleSceneMainUIManager::ChangePage(PageKind kind) {
    PageClose(Bind([this, kind] {
        _kind = kind;
        PageOpen();
    }));
}

// Sub pages open from the preparation page and not from one another, so going back can lead to
// preparation without remembering where the player came from.
void PrivateBattleSceneMainUIManager::OpenSubPage(PageKind kind) {
    if (_kind != PageKind::kPreparation || IsLeaving()) return;
    ChangePage(kind);
    PrivateBattleSceneManager::SetBackKeyCallback(Bind([this] {
        PrivateBattleSceneManager::SetBackKeyCallback(nullptr);
        ReturnAction();
    }));
}

// From a sub page this returns to preparation. From preparation there is only the home scene to go
// to, so it asks about leaving instead.
void PrivateBattleSceneMainUIManager::ReturnAction() {
    if (_kind == PageKind::kPreparation) {
        return ReplaceHomeSceneLayout(FooterKind::kBattle, static_cast<int>(HomeSceneBattleUI::ViewKind::kVersus),
                                      nullptr);
    }
    ChangePage(PageKind::kPreparation);
}

// Ends a finished choice. The null callback takes the newest entry off the back key stack, which
// is the one that OpenSubPage pushed.
void PrivateBattleSceneMainUIManager::BackToPreparation() {
    PrivateBattleSceneManager::SetBackKeyCallback(nullptr);
    ChangePage(PageKind::kPreparation);
}

void PrivateBattleSceneMainUIManager::OnDeckButton() {
    // OpenSubPage makes the same test, but it is needed here too: without it the deck selection
    // would be announced although no page opens.
    if (_kind != PageKind::kPreparation || IsLeaving()) return;
    Versus().PrivateBattleNowDeckSelect(OwnId());
    OpenSubPage(PageKind::kDeckSelect);
}

void PrivateBattleSceneMainUIManager::OnInviteButton() {
    if (IsLeaving()) return;
    // One button, two meanings: with an invitation sent it cancels that invitation, otherwise it
    // opens the friend list.
    if (_isInviting) return CancelInvitation();
    OpenSubPage(PageKind::kFriendInvite);
}

// Choices

void PrivateBattleSceneMainUIManager::OnDeckChosen(std::shared_ptr<const UserDeckValue> deck) {
    if (!deck || IsLeaving()) return;
    // Choosing a deck only asks. Nothing is shown or sent until OK has been pressed and the popup
    // has finished closing, so a cancel leaves the former deck in place.
    const Ref<PrivateBattleDeckSelectPopup> popup = PrivateBattleDeckSelectPopup::Create(*deck);
    popup->SetButtonMotionAndCallback("Popup/CancelButton", [weak = popup] {
        if (weak) weak->Close();
    });
    popup->SetButtonMotionAndCallback("Popup/OKButton", Bind([this, weak = Ref<PopupBase>(popup), deck] {
                                          if (!weak) return;
                                          weak->SetCloseEndCallback(Bind([this, deck] {
                                              // Tested again because a leave may have been posted
                                              // while the popup was open or closing.
                                              if (IsLeaving()) return;
                                              Preparation().SetHostDeckView(deck);
                                              SetReadyButtonEnabled(true);
                                              Versus().SetDeckDataRequest(*deck);
                                              BackToPreparation();
                                          }));
                                          weak->Close();
                                      }));
    popup->Open();
}

void PrivateBattleSceneMainUIManager::OnPhraseChosen(const std::string& phrase) {
    if (IsLeaving()) return;
    // Kept so that the scene manager can send the phrase again when someone joins later, as a
    // newcomer was not there for the first sending.
    _messageOfMyself = phrase;
    Preparation().SetMessage(Kind::kHost, phrase);
    Versus().PrivateBattleSendMessage(OwnId(), phrase);
    BackToPreparation();
}

void PrivateBattleSceneMainUIManager::OnFriendChosen(uint32_t ownId) {
    if (IsLeaving()) return;
    // Read once and used twice, so that the two routes cannot disagree. When connected, the friend
    // is told through the presence service after the reply; when not, needs_push goes into the
    // request and the presence call is skipped.
    const bool isPresenceConnected = SocketIoServiceLocator::GetService().IsConnected();
    Json param{{"invite_id", ownId}};
    if (!isPresenceConnected) param["needs_push"] = true;
    const Ref<NowLoading> loading = NowLoading::Show();
    PrivateBattleSceneManager::SetBackKeyEnable(false);
    // Ends both the loading display and the hold on the back key. The reply handler calls it
    // first, and Post also receives it as its last argument; it captures no this, so it needs
    // nothing from the screen.
    const auto restore = [loading] {
        PrivateBattleSceneManager::SetBackKeyEnable(true);
        if (loading) loading->DestroySceneObject();
    };
    HttpManager::Instance().Post(
        "/battle/private/invite.php", param, Bind([this, restore, ownId, isPresenceConnected](const Json& reply) {
            restore();
            // A refusal returns before _isInviting is set, so the invite button goes on opening
            // the friend list.
            if (HasMember(reply, "error_message")) {
                // The seat was taken, or the friendship ended, after the list was shown.
                const Ref<CommonPopup> popup =
                    CommonPopup::Create(StringExtension::ReplaceNewLine(TextAt(reply, "error_message")));
                popup->SetCloseEndCallback(Bind([this] { BackToPreparation(); }));
                popup->Open();
                return true;
            }
            _isInviting = true;
            Preparation().SetInvitingLayout(TextAt(reply, "client_name"), NumberAt<uint32_t>(reply, "client_rank_id"));
            const Ref<CommonPopup> popup = CommonPopup::Create("ルームへの招待が完了しました。");
            popup->SetCloseEndCallback(Bind([this] { BackToPreparation(); }));
            popup->Open();
            if (isPresenceConnected) SocketIoServiceLocator::GetService().InviteForPrivateBattle(ownId);
            return true;
        }),
        restore);
}

void PrivateBattleSceneMainUIManager::CancelInvitation() {
    const Ref<NowLoading> loading = NowLoading::Show();
    PrivateBattleSceneManager::SetBackKeyEnable(false);
    const auto restore = [loading] {
        PrivateBattleSceneManager::SetBackKeyEnable(true);
        if (loading) loading->DestroySceneObject();
    };
    // The guest's panel is cleared in the reply handler and not before. Until then _isInviting
    // stays true, and the button still means cancel.
    HttpManager::Instance().Post("/battle/private/invite_cancel.php", Json::object(),
                                 Bind([this, restore](const Json&) {
                                     restore();
                                     SetClientLeaveLayout();
                                     return true;
                                 }),
                                 restore);
}

// The panel is not touched here. It is cleared through SetClientLeaveLayout when the scene manager
// is told that the member has left.
void PrivateBattleSceneMainUIManager::OnKickButton() {
    if (IsLeaving()) return;
    const Ref<CommonButtonPopup> popup =
        CommonButtonPopup::Create("対戦相手をこのルームから\n追い出します。\nよろしいですか？", "追い出す");
    popup->SetPopupButtonCallback([weak = Ref<PopupBase>(popup)] {
        Versus().PrivateBattleKick();
        if (weak) weak->Close();
    });
    popup->Open();
}

// Leaving

void PrivateBattleSceneMainUIManager::ReplaceHomeSceneLayout(FooterKind kind, int viewKind, Action exitCallback) {
    // The stored popup keeps the back button, the back key and the footer from stacking a second
    // question on the first.
    if (_leaveCheckPopup || IsLeaving()) return;
    const bool isOwner = Versus().IsPrivateBattleHost() && !Versus().IsWatcher();
    const std::string question = isOwner
                                     ? "ルームオーナーが退室した場合\nこのルームは解散となります。\nよろしいですか？"
                                     : "このルームを退室します。\nよろしいですか？";
    const std::string afterwards = isOwner ? "ルームが解散されました。" : "ルームを退室しました。";
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(question, "退室");
    _leaveCheckPopup = popup;
    // The exit callback is nullptr when this screen's own back controls asked. The footer passes
    // its highlight action, which therefore runs only after the room has been left.
    const auto goHome = [kind, viewKind, exitCallback] {
        if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, false);
        Call(exitCallback);
        HomeSceneManager::ReplaceScene(kind, static_cast<HomeSceneBattleUI::ViewKind>(viewKind));
    };
    popup->SetPopupButtonCallback(Bind([this, weak = Ref<PopupBase>(popup), afterwards, goHome] {
        const Ref<SceneBase> scene = SceneBase::GetInstance();
        if (scene) scene->SetIsTouchActive(true, false);
        Versus().PrivateBattleLeave(Bind([this, weak, afterwards, goHome] {
            if (const Ref<SceneBase> now = SceneBase::GetInstance()) now->SetIsTouchActive(true, true);
            // The question may have gone in the meantime, as when OpenDissolutionPopup closed it.
            // That path shows its own message and goes home by itself.
            if (!weak) return;
            // Replaces the callback set at the end of this method, and must do so before Close:
            // now the closing of the question opens the result message, and the closing of that
            // message leads home.
            weak->SetCloseEndCallback(Bind([this, afterwards, goHome] {
                _leaveCheckPopup = nullptr;
                const Ref<CommonPopup> told = CommonPopup::Create(afterwards);
                told->SetCloseEndCallback(goHome);
                told->Open();
            }));
            weak->Close();
        }));
    }));
    // Covers a question that is closed without leaving: forgetting the popup lets the next tap ask
    // again.
    popup->SetCloseEndCallback(Bind([this] { _leaveCheckPopup = nullptr; }));
    popup->Open();
}

void PrivateBattleSceneMainUIManager::CloseLeaveCheckPopup() {
    const Ref<PopupBase> popup = std::exchange(_leaveCheckPopup, nullptr);
    if (!popup) return;
    // After a completed leave the callback would open a second message beside the caller's own, so
    // it is removed before the popup closes.
    popup->SetCloseEndCallback(nullptr);
    popup->Close();
}

VELTRUNE_COMPONENT(PrivateBattleSceneMainUIManager);

}  // namespace veltrune
