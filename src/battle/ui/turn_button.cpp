/*
 * Runs three animations: the button, the turn counter and a banner that exists only while a turn
 * opens. Init has to come first, since it creates the other two. On the player's turn, counter and
 * button change when the banner's light callback fires; on the opponent's, the counter changes at
 * once and the button is left alone. Both ways end in FinishBanner, which removes the banner and
 * tells the caller.
 */
#include "battle/ui/turn_button.h"

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/battle_cutins.h"
#include "online/versus_manager.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {
namespace {

constexpr char kFolder[] = "TurnButton";
constexpr int kOnce = Anim2DBase::kAnimationNoLoop;

// Start and end are the same label, so the animation stands still on it.
void Hold(Anim2DBase& cutin, const std::string& label) { cutin.Play("", label, label, kOnce); }

int DisplayedTurn() { return BattleManager::Instance().GetTurnCnt() + 1; }

// Signed, so that a difference of two totals can fall below zero: 12 - 15 gives -3.
int SoulOf(PlayerCamp camp) { return static_cast<int>(PlayerData::GetPlayerData(camp)->GetSoul()); }

}  // namespace

void TurnButton::Init(int maxTurn) {
    _maxTurnNum = maxTurn;
    Anim2DManager& cutins = Anim2DManager::Instance();
    _button = cutins.CreateTemplate(Anim2DBase::TemplateName(kFolder, "TurnButton"), GetSceneObject());
    _turn = cutins.CreateTemplate(Anim2DBase::TemplateName(kFolder, fmt::format("Turn{}", maxTurn)), GetSceneObject());
    SetSortingLayerAllChildren(SortingLayerKind::kCardAndCharacterLayer);
    SetSortingOrderAllChildren(-1);
    // On the first turn the counter rests at 0 until the first banner; a button made later in a
    // battle starts at the running turn.
    _nowTurn = BattleManager::Instance().IsFirstTurn() ? 0 : DisplayedTurn();
}

void TurnButton::SetTurnButton(bool isMyTurn) {
    _isMyTurn = isMyTurn;
    ShowCounter();
    ShowButton();
}

void TurnButton::ShowCounter() {
    if (!_turn) return;
    // Only the label is capped: with a maximum of 10, turn 12 shows "10" while `_nowTurn` stays
    // 12.
    const std::string turn = fmt::to_string(std::min(_nowTurn, _maxTurnNum));
    if (_nowTurn == 0) return Hold(*_turn, "0Stop");
    if (!_isMyTurn) return Hold(*_turn, turn + "StopEnd");
    _turn->Play("", turn + "LoopStart", turn + "LoopEnd");
}

void TurnButton::ShowButton() {
    // Otherwise a release still waiting from TouchEnd would play over the look chosen here.
    _button->RemovePlayEndCallback();
    if (!_isMyTurn) return Hold(*_button, "Off");
    if (!VersusManager::Instance().IsPlayableUser()) return Hold(*_button, "MyTurn");
    _button->Play("", "LoopStart", "LoopEnd");
}

void TurnButton::TurnChangePerformance(bool isMyTurn, Action callback) {
    _anim2DTurn = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTurn>();
    _anim2DTurn->SetMaxTurnNum(_maxTurnNum);
    _anim2DTurn->SetTurnNum(DisplayedTurn());
    if (isMyTurn) {
        _nowTurn = DisplayedTurn();
        _anim2DTurn->SetTurnLightCallback(Bind([this, callback] {
            SetTurnButton(true);
            FinishBanner(callback);
        }));
    } else {
        // The count is the battle's, not the player's: through the opponent's opening turn it reads 1, as the banner
        // does.
        _nowTurn = DisplayedTurn();
        // Draws with `_isMyTurn` as SetTurnButton last left it; this branch does not change it.
        ShowCounter();
        _anim2DTurn->SetEnemyTurn();
        _anim2DTurn->SetPlayEndCallback(Bind(&TurnButton::FinishBanner, callback));
    }
    _anim2DTurn->Play("", "SceneStart", "SceneEnd", kOnce);
}

void TurnButton::FinishBanner(const Action& callback) {
    // The field is emptied before the callback runs, so a callback that opens the next banner does
    // not lose it.
    if (const auto banner = std::exchange(_anim2DTurn, nullptr)) banner->DestroySceneObject();
    if (DisplayedTurn() >= BattleManager::kFinalStageTurn)
        BattleSoundManager::ChangeBattleFieldGameSituation(SoulOf(PlayerCamp::kMy) - SoulOf(PlayerCamp::kEnemy));
    Call(callback);
}

void TurnButton::TouchBegin() {
    // Drops the ShowButton that an earlier release may have left waiting, which would cut this
    // press short.
    _button->RemovePlayEndCallback();
    _button->Play("", "PushStart", "Hover", kOnce);
}

void TurnButton::TouchEnd() {
    // A quick tap lets the push animation finish before the release starts.
    if (_button->IsPlay()) return _button->SetPlayEndCallback(Bind(&TurnButton::PlayRelease));
    PlayRelease();
}

void TurnButton::PlayRelease() {
    _button->Play("", "Hover", "PushEnd", kOnce);
    // ShowButton reads the turn only when the release has ended, so a turn that passed meanwhile
    // leaves the button off.
    _button->SetPlayEndCallback(Bind(&TurnButton::ShowButton));
}

VELTRUNE_COMPONENT(TurnButton);

}  // namespace veltrune
