/*
 * Runs the cut-in shown when a battle or the tutorial is over, driven by labels in the animation
 * that call back into the code. In a battle each label sets a state and runs one step: the
 * spotlight and the soul number, or else the retire notice, then the opponent's words, the
 * player's class name and the result screen. Skip reads that state to catch up on what has not yet
 * run, and End is the common finish of both ways. The tutorial reuses the leader set-up but hands
 * its UI label to the caller.
 */
#include "fx/cutin/anim2d_result.h"

#include <stdexcept>

#include "battle/model/battle_manager.h"
#include "battle/ui/result/result_main_ui.h"
#include "battle/ui/result/result_param.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/cosmetic_masters.h"
#include "data/user/user_class.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/result_cutins.h"
#include "sound/battle_sound_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

/// Seconds from the cut-in's end to the result screen's first step.
constexpr float kResultScreenDelay = 0.5f;

bool IsFriendBattle() { return BattleManager::Instance().GetBattleKind() == BattleKind::kFriend; }

// Callers pass a comparison and not the result itself, so a draw can read as false for both sides.
// In a drawn battle of Anim2DResult, both leaders therefore speak kStabbed.
LeaderVoiceDefine VoiceOf(bool hasWon) { return hasWon ? LeaderVoiceDefine::kResult : LeaderVoiceDefine::kStabbed; }

}  // namespace

// Whatever is neither a win nor a loss, kNone included, comes out as Draw.
std::string Anim2DResultBase::GetTemplateKindName(BattleResult result) {
    if (result == BattleResult::kWin) return "Winner";
    return result == BattleResult::kLose ? "Loser" : "Draw";
}

std::string Anim2DResultBase::GetTemplateName(BattleResult result) {
    return TemplateName("Result", GetTemplateKindName(result));
}

void Anim2DResultBase::SetUpLeader(BattleResult result, uint32_t skinId) {
    _resultState = result;
    // Comes before the class name is attached, so the name is not among the children that are set
    // to -1.
    SetSortingOrderAllChildren(-1);

    _classNameUI = ResultClassName::Create(skinId);
    // The kind's name doubles as a path: after a loss this looks for Loser/Name below the root.
    _classNameUI->SetParent(_root->GetObject().Find(GetTemplateKindName(result) + "/Name"));
    _classNameUI->SetSortingLayer(SortingLayerKind::kMainUILayer);
    _classNameUI->SetActive(false);

    using enum LeaderExpression;
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    ReplaceTexture(0, skin->GetTexturePath(kNormal));
    // Only a win brings the smile; a draw shows the same impatient face as a loss.
    ReplaceTexture(1, skin->GetTexturePath(result == BattleResult::kWin ? kSmile : kImpatient));
}

LeaderVoiceDefine Anim2DResultBase::PlayerVoice() const { return VoiceOf(_resultState == BattleResult::kWin); }

void Anim2DResultBase::ShowSerif(uint32_t enemySkinId, LeaderVoiceDefine voice) {
    // A repeated call keeps the words already on screen, but it still plays the voice.
    if (!_serifUI) _serifUI = ResultSerifUI::Create(enemySkinId, _resultState);
    BattleSoundManager::PlayLeaderVoice(enemySkinId, voice, false);
}

void Anim2DResultBase::ShowClassName() {
    // Taking the reference out of the member means the frame is closed only once, and a skip that
    // comes before the Serif label finds null and passes on.
    if (const auto serif = std::exchange(_serifUI, nullptr)) serif->CloseFrame();
    _classNameUI->SetActive(true);
}

Ref<Anim2DResult> Anim2DResult::Create(std::shared_ptr<InitParam> initParam) {
    const auto cutin =
        Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DResult>(GetTemplateName(initParam->resultState));
    if (cutin) cutin->Setup(std::move(initParam));
    return cutin;
}

// The lines are registered before PlayThen starts the animation. Until the first of them fires the
// state stays kNone, and Skip does nothing.
void Anim2DResult::Setup(std::shared_ptr<InitParam> initParam) {
    _initParam = std::move(initParam);
    SetUpLeader(_initParam->resultState, _initParam->mySkinId);
    // Made ahead of its label, because the button setters reach into it as soon as Create has
    // returned. ShowMainUI activates it later.
    _mainUI = ResultMainUI::Create(_initParam);
    _mainUI->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);

    if (_initParam->retireFlg) {
        OnLine("Retire", State::kRetire, &Anim2DResult::ShowRetire);
    } else {
        OnLine("Spotlight", State::kSpotlight, &Anim2DResult::ShowSpotlight);
        OnLine("Number", State::kNumber, &Anim2DResult::ShowNumber);
    }
    OnLine("Serif", State::kSerif, &Anim2DResult::ShowEnemySerif);
    OnLine("ClassName", State::kClassName, &Anim2DResult::IntroduceLeader);
    OnLine("UI", State::kUI, &Anim2DResult::ShowMainUI);
    PlayThen("SceneStart", EndLabel(), [this] { End(); });
}

void Anim2DResult::OnLine(const std::string& line, State state, void (Anim2DResult::*step)()) {
    SetUserDataCallback(line, [this, state, step] {
        // A friend battle's cut-in plays on after a skip, and must not come to its end a second time.
        if (_nowState == State::kEnd) return;
        _nowState = state;
        (this->*step)();
    });
}

// A friend battle stops at a label for its own outcome, such as WinnerPrivateStop after a win.
// There kNone has to be refused first, because GetTemplateKindName would turn it into Draw.
std::string Anim2DResult::EndLabel() const {
    if (!IsFriendBattle()) return "MoveEnd";
    if (_resultState == BattleResult::kNone) throw std::out_of_range("resultState");
    return GetTemplateKindName(_resultState) + "PrivateStop";
}

void Anim2DResult::ShowSpotlight() {
    // A draw gets neither light nor number. Otherwise the light goes to the winner's side: y is
    // -444 when the player wins and 822 when the opponent does.
    if (_spotlight || _resultState == BattleResult::kDraw) return;
    _spotlight = Anim2DSpotlight::Create();
    _spotlight->SetLocalPosition(0, _resultState == BattleResult::kWin ? -444 : 822);
}

void Anim2DResult::ShowNumber() {
    if (_resultNumber || _resultState == BattleResult::kDraw) return;
    const bool hasWon = _resultState == BattleResult::kWin;
    // The count shown is the winner's: with mySoul 12 and enemySoul 0, a win shows 12 at y -600.
    // After a loss enemySoul is shown at y 700.
    _resultNumber = ResultNumber::Create(_resultState, hasWon ? _initParam->mySoul : _initParam->enemySoul);
    _resultNumber->SetLocalPosition(0, hasWon ? -600 : 700);
    _resultNumber->SetActive(false);
}

void Anim2DResult::ShowRetire() {
    if (_retireUI) return;
    _retireUI = ResultRetireUI::Create(_resultState);
    _retireUI->SetLocalPosition(0, -200);
}

void Anim2DResult::ShowEnemySerif() {
    ShowSerif(_initParam->enemySkinId, VoiceOf(_resultState == BattleResult::kLose));
}

// Reached from the ClassName label or from Skip. Each prop is taken out of its member before it is
// closed, and one that was never made is passed over as null.
void Anim2DResult::IntroduceLeader() {
    if (const auto spotlight = std::exchange(_spotlight, nullptr)) spotlight->End();
    if (const auto number = std::exchange(_resultNumber, nullptr)) number->DestroySceneObject();
    if (const auto notice = std::exchange(_retireUI, nullptr)) notice->CloseWindow();
    ShowClassName();

    // The same voice must not talk over itself.
    if (_initParam->mySkinId == _initParam->enemySkinId) SoundManager::Stop(SoundKind::kVoice);
    BattleSoundManager::PlayLeaderVoice(_initParam->mySkinId, PlayerVoice(), false);
}

void Anim2DResult::ShowMainUI() { _mainUI->SetActive(true); }

void Anim2DResult::End() {
    // From here on OnLine ignores the labels still to come, and Skip passes taps to the result
    // screen.
    _nowState = State::kEnd;
    DelayMethod([this] { _mainUI->PlayEffect(); }, kResultScreenDelay);
    if (!IsFriendBattle()) PlayLoop();
    // After a skip the callback from Setup is still set. Left in place, it could run End again and
    // start the screen's effect a second time.
    RemovePlayEndCallback();
}

// Relies on the order of the State values: below kClassName the leader has still to be introduced.
// A tap in kSerif introduces the leader, shows the screen and ends; a tap in kUI leaves the
// introduction out.
void Anim2DResult::Skip() {
    if (_nowState == State::kNone) return;
    if (_nowState == State::kEnd) return _mainUI->Skip();
    if (_nowState < State::kClassName) IntroduceLeader();
    ShowMainUI();
    End();
}

void Anim2DResult::OnUpdate() {
    // Repeated on each update, so a card that is switched on in the meantime is hidden again.
    for (const Ref<Object>& card : Object::FindAllWithTag("Card")) card->SetActive(false);
}

void Anim2DResult::SetReturnButtonCallback(Action callback) { _mainUI->ReturnButtonSetting(std::move(callback)); }

void Anim2DResult::SetNoDeckReturnButtonCallback(Action callback) {
    _mainUI->NoDeckReturnButtonSetting(std::move(callback));
}

void Anim2DResult::SetNextButtonCallback(const std::string& nextButtonName, Action callback) {
    _mainUI->NextButtonSetting(nextButtonName, std::move(callback));
}

void Anim2DResult::SetNoButtonCallback() { _mainUI->NoButtonSetting(); }

Ref<Anim2DTutorialResult> Anim2DTutorialResult::Create(BattleResult resultState, CardClass playerClass,
                                                       uint32_t enemySkinId, Action endCallback) {
    const auto cutin =
        Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTutorialResult>(GetTemplateName(resultState));
    if (cutin) cutin->Setup(resultState, playerClass, enemySkinId, std::move(endCallback));
    return cutin;
}

void Anim2DTutorialResult::Setup(BattleResult resultState, CardClass playerClass, uint32_t enemySkinId,
                                 Action endCallback) {
    // The skin is the one held for the player's class, so UserClass must have an entry for it by
    // now.
    const uint32_t skinId = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(playerClass))->_skinId;
    SetUpLeader(resultState, skinId);
    // Here the opponent counts as the winner unless the player has won, so on a draw it speaks
    // kResult, unlike in Anim2DResult.
    SetUserDataCallback("Serif", [=, this] { ShowSerif(enemySkinId, VoiceOf(resultState != BattleResult::kWin)); });
    SetUserDataCallback("ClassName", [this] { ShowClassName(); });
    // Runs the caller's action at the point where a battle would show its result screen.
    SetUserDataCallback("UI", std::move(endCallback));
    BattleSoundManager::PlayLeaderVoice(skinId, PlayerVoice(), false);
    PlayThen(kStartLabel, kEndLabel, [this] {
        PlayLoop();
        RemovePlayEndCallback();
    });
}

}  // namespace veltrune
