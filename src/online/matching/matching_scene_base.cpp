/*
 * Takes a chosen deck through random matching to the battle scene. BattleStartCallback opens the
 * waiting popup, whose opening sends the request. The hand-shake then runs from join to host to
 * success: the creator answers the join, the guest answers the host message, and success fetches
 * the data for the battle. `_matched` is set by the first two steps and blocks cancelling until
 * the partner leaves.
 */
#include "online/matching/matching_scene_base.h"

#include "battle/scene/battle_scene_manager.h"
#include "data/user/user_data.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "online/matching/casual_battle_scene_manager.h"
#include "online/matching/matching_popup.h"
#include "online/versus_manager.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune {
namespace {

// The kind is kept outside the scene because the static ReplaceScene sets it before the new scene
// is there to hold it, and the battle scene is given it later.
struct MatchingKind : Singleton<MatchingKind> {
    BattleKind battleKind = BattleKind::kCasual;
};

constexpr char kEventClosedText[] = "開催期間が終了しているため\n挑戦することが出来ません";

void ReturnToBattleTop() { HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain); }

}  // namespace

BattleKind MatchingSceneBase::GetBattleKind() { return MatchingKind::Instance().battleKind; }

void MatchingSceneBase::SetBattleKind(BattleKind kind) { MatchingKind::Instance().battleKind = kind; }

void MatchingSceneBase::OnCreate() {
    SceneBase::OnCreate();
    // Only these names answer the room; anything else a peer names finds no handler.
    OnMessage("MatchingJoinCallback", [this](const Json& param) { MatchingJoinCallback(param); });
    OnMessage("MathingHostCallback", Action([this] { MathingHostCallback(); }));
    OnMessage("MatchingSuccessCallback", Action([this] { MatchingSuccessCallback(); }));
}

void MatchingSceneBase::BattleStartCallback(uint32_t deckId) {
    // A second start while a popup is held would send another request, so it is ignored.
    if (_matchingPopup) return;
    _matchingPopup = MatchingPopup::Create();
    _matchingPopup->SetCancelButtonCallback(Bind(&MatchingSceneBase::MatchingCancelCallback));
    _matchingPopup->SetOpenEndCallback(Bind(&MatchingSceneBase::RequestMatching, deckId));
    // Takes the cancel off the back key again, whichever way the popup was closed.
    _matchingPopup->SetCloseEndCallback([] { CasualBattleSceneManager::SetBackKeyCallback(nullptr); });
    _matchingPopup->Open();
    CasualBattleSceneManager::SetBackKeyCallback(Bind(&MatchingSceneBase::MatchingCancelCallback));
}

void MatchingSceneBase::RequestMatching(uint32_t deckId) {
    VersusManager& versus = VersusManager::Instance();
    const BattleKind kind = GetBattleKind();
    versus.RandomMatchingRequest(kind, deckId, "SceneManager", "MatchingJoinCallback", "MathingHostCallback",
                                 "MatchingSuccessCallback");
    if (kind == BattleKind::kEvent) {
        versus.SetNotJoinCallback(Bind([this] {
            if (_matchingPopup) _matchingPopup->Close();
            const auto popup = CommonPopup::Create(kEventClosedText);
            popup->SetCloseEndCallback(ReturnToBattleTop);
            popup->Open();
        }));
    } else {
        // VersusManager is shared, so a callback left from an event matching would otherwise still
        // show the event's closing text here.
        versus.SetNotJoinCallback(nullptr);
    }
    versus.SetOtherPlayerLeaveCallback(Bind([this](uint32_t ownId) { MatchingOtherCancelCallback(ownId); }));
}

void MatchingSceneBase::MatchingJoinCallback(const Json& param) {
    if (HasMember(param, "own_id")) {
        const auto ownId = TryParse<uint32_t>(TextAt(param, "own_id"));
        if (!ownId) return Log::Warning("Dropped a join without a readable own id");
        // A join that carries this player's own id is no partner. If own id 42 hears of 42 nothing
        // happens, while 57, or a message without the field, goes on to the host request.
        if (*ownId == UserData::Instance().GetValue()->_ownId) return;
    }
    OnPartnerFound();
    VersusManager::Instance().SendMatchingHostRequest();
}

void MatchingSceneBase::MathingHostCallback() {
    OnPartnerFound();
    VersusManager::Instance().SendMatchingSuccessRequest();
}

void MatchingSceneBase::OnPartnerFound() {
    // Set along with the disabled button and back key, since quitting and pausing reach the cancel
    // without either of them.
    _matched = true;
    if (_matchingPopup) _matchingPopup->SetCancelButtonEnabled(false);
    CasualBattleSceneManager::SetBackKeyEnable(false);
}

void MatchingSceneBase::MatchingSuccessCallback() {
    if (_matchingPopup) _matchingPopup->PlayMatching();
    // The lambda holds no `this`: the kind is static and read when the answer arrives, so the
    // answer doesn't depend on this scene object.
    VersusManager::Instance().GetMatchingDataRequest([](const VersusManager::MatchingResponseData& data) {
        BattleSceneManager::ReplaceSceneForVersus(GetBattleKind(), data);
    });
}

void MatchingSceneBase::MatchingOtherCancelCallback(uint32_t) {
    // Reads and clears the flag in one step, so a leave without a match, or a second one, changes
    // nothing. After a real one the player is waiting again and can cancel.
    if (!std::exchange(_matched, false)) return;
    if (_matchingPopup) _matchingPopup->SetCancelButtonEnabled(true);
    CasualBattleSceneManager::SetBackKeyEnable(true);
}

void MatchingSceneBase::MatchingCancelCallback() {
    if (_matched) return;
    VersusManager::Instance().Cancel(true);
    // Quitting and pausing also come here when no popup was ever opened.
    if (_matchingPopup) _matchingPopup->Close();
}

void MatchingSceneBase::SceneApplicationQuit() {
    SceneBase::SceneApplicationQuit();
    MatchingCancelCallback();
}

void MatchingSceneBase::SceneApplicationPause() {
    SceneBase::SceneApplicationPause();
    MatchingCancelCallback();
}

}  // namespace veltrune
