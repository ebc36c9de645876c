/*
 * Runs the in-battle menu as a small state machine over three panels, of which the one in use
 * stands at x 0. A switch starts in ClosePanel, which notes the next state and starts the closing;
 * CallbackClose then parks the old panel and opens the next, and CallbackOpen lifts the lock.
 * _panelProcessing stays set in between, so a second press cannot start another switch. When no
 * next state is noted, the end of the closing ends the whole popup. Settings go into OptionData as
 * they change and are saved when Close leaves their panel.
 */
#include "battle/ui/battle_option_popup.h"

#include "battle/model/battle_manager.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/result/result_widgets.h"
#include "data/option_data.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"
#include "framework/widget/rank_icon.h"
#include "framework/widget/setting_widgets.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

// Local x where a closed panel waits.
constexpr float kParkedX = 1500;
// Shorter streaks get no badge: 1 win shows nothing, 2 wins show it.
constexpr uint32_t kShortestStreak = 2;

// One volume slider: its place in the template, its title, and the accessors that read and write
// its value. Another row would also need a place in _sliders, which holds three.
struct VolumeRow {
    const char* path;
    const char* title;
    float (OptionData::*get)() const;
    void (OptionData::*set)(float);
};
constexpr std::array<VolumeRow, 3> kVolumeRows{{
    {"Setting/BGM", "BGM", &OptionData::GetBGMVolume, &OptionData::SetBGMVolume},
    {"Setting/SE", "SE", &OptionData::GetSEVolume, &OptionData::SetSEVolume},
    {"Setting/Voice", "ボイス", &OptionData::GetVoiceVolume, &OptionData::SetVoiceVolume},
}};

// Where one side's rank icon and streak badge sit, relative to the view found at path.
struct PlayerLayout {
    const char* path;
    Vec2 rank;
    Vec2 streak;
};
const PlayerLayout kUserLayout{"Option/User", {310, -600}, {225, -903}};
const PlayerLayout kEnemyLayout{"Option/Enemy", {-310, 766}, {-225, 460}};

// Rank and friend battles show both ranks, story and practice only the player's own, other kinds
// neither.
bool ShowsRank(PlayerCamp camp) {
    switch (BattleManager::Instance().GetBattleKind()) {
        case BattleKind::kRank:
        case BattleKind::kFriend: return true;
        case BattleKind::kStory:
        case BattleKind::kPractice: return camp == PlayerCamp::kMy;
        default: return false;
    }
}

}  // namespace

Ref<BattleOptionPopup> BattleOptionPopup::Create(State state) {
    const auto popup = WidgetManager::CreateTemplate<BattleOptionPopup>("UI/Scenes/BattleScene/BattleOptionPopup");
    popup->Setup(state);
    return popup;
}

void BattleOptionPopup::Setup(State state) {
    // Must come first, since GetPopupPanelName throws while the state is kNone.
    _state = state;
    GetChildren(GetPopupPanelName()).SetLocalPositionX(0);
    SetUserData(PlayerCamp::kMy);
    SetUserData(PlayerCamp::kEnemy);

    // A watcher has no battle to give up, so the retire panel and its buttons are reworded for
    // leaving the room.
    const bool isWatcher = VersusManager::Instance().IsWatcher();
    GetChildren("Retire/Label1").SetActive(!isWatcher);
    GetChildren("Retire/Label2").SetActive(!isWatcher);
    GetChildren("Retire/WatcherLabel").SetActive(isWatcher);
    if (isWatcher) {
        ReplaceTextString("Option/RetireButton/Label", "退室");
        ReplaceTextString("Retire/YesButton/Label", "はい");
    }

    SetButtonMotionAndCallback("Option/RetireButton", [this] { ClosePanel(State::kRetire); });
    SetButtonMotionAndCallback("Option/SettingButton", [this] { ClosePanel(State::kSetting); });
    // No goes through Close, so it leads to the option panel even if the popup was created on the
    // retire panel. Yes has no action until SetRetireCallback gives it one.
    SetButtonMotionAndCallback("Retire/NoButton", [this] { Close(); });
    SetCloseButton("Option/CloseButton");
    SetCloseButton("Setting/CloseButton");
    SetUpSettings(isWatcher);
    SetBackKeyCallback(Bind(&BattleOptionPopup::Close));
    // Runs after the steps above so that the rank icons and badges they add get the layer too.
    SetLayerAllChildren(LayerKind::kUI2);
}

void BattleOptionPopup::SetUserData(PlayerCamp camp) {
    const PlayerLayout& layout = camp == PlayerCamp::kMy ? kUserLayout : kEnemyLayout;
    const Ref<PlayerData> player = PlayerData::GetPlayerData(camp);
    const SceneObject view = GetChildren(layout.path);
    ReplaceTextString(view.GetChildren("Name/Value"), player->GetPlayerName());
    view.GetChildren<LeaderSkinMask>("LeaderSkinMask")->SetSkin(player->GetSkinId());
    if (ShowsRank(camp)) RankLargeIcon::Create(player->GetRankId(), 0, view)->SetLocalPosition(layout.rank);
    if (player->GetWinCnt() < kShortestStreak) return;

    const auto badge = ResultConsecutiveVictory::Create(player->GetWinCnt());
    badge->SetParent(view);
    badge->SetLocalPosition(layout.streak);
}

void BattleOptionPopup::SetUpSettings(bool isWatcher) {
    const OptionData& options = OptionData::Instance();
    SettingSwitch::Create(GetChildren("Setting/Sound"), "サウンド設定", options.IsSound())
        ->SetChangeCallback(Bind([this](bool isOn) {
            OptionData::Instance().SetSound(isOn);
            // The switch decides whether the sliders can be moved, so they are refreshed at once.
            ShowVolumes();
        }));
    for (size_t i = 0; i < kVolumeRows.size(); ++i) {
        const VolumeRow& row = kVolumeRows[i];
        _sliders[i] = SettingSlider::Create(GetChildren(row.path), row.title, (options.*row.get)());
        // Captures only the setter, so the callback depends neither on this popup nor on the
        // loop's row.
        _sliders[i]->SetChangeCallback([set = row.set](float volume) { (OptionData::Instance().*set)(volume); });
    }
    // Needs all sliders to exist; brings them in line with the stored sound switch.
    ShowVolumes();

    // A watcher ends no turns, so the row is hidden and its switch is not created.
    if (isWatcher) return GetChildren("Setting/TurnEnd").SetActive(false);
    SettingSwitch::Create(GetChildren("Setting/TurnEnd"), "ターン終了確認", options.IsTurnEnd())
        ->SetChangeCallback([](bool isOn) { OptionData::Instance().SetTurnEnd(isOn); });
}

void BattleOptionPopup::ShowVolumes() {
    const OptionData& options = OptionData::Instance();
    // With the sound off the sliders are disabled at 0; with it on they show the stored volumes
    // again.
    for (size_t i = 0; i < kVolumeRows.size(); ++i)
        _sliders[i]->SetSliderEnabled(options.IsSound(), options.IsSound() ? (options.*kVolumeRows[i].get)() : 0);
}

void BattleOptionPopup::SetRetireCallback(Action action) {
    SetButtonMotionAndCallback("Retire/YesButton", std::move(action));
}

std::string BattleOptionPopup::GetPopupPanelName() const {
    switch (_state) {
        case State::kOption: return "Option";
        case State::kSetting: return "Setting";
        case State::kRetire: return "Retire";
        default: throw std::logic_error("The battle's option popup has no panel for this state");
    }
}

void BattleOptionPopup::Close() {
    if (_panelProcessing) return;
    if (_state == State::kSetting) OptionData::Instance().SaveOption();
    // Settings and retire step back to the option panel first, so leaving the popup from there
    // takes two calls.
    if (_state != State::kOption) return ClosePanel(State::kOption);
    _panelProcessing = true;
    PopupBase::Close();
}

void BattleOptionPopup::ForceClose(Action callback) {
    SetCloseEndCallback(std::move(callback));
    // Drops a switch that is under way, so that CallbackClose ends the popup instead of opening
    // the next panel. The lock set below then turns away further calls of Close and ClosePanel.
    _nextState = State::kNone;
    _panelProcessing = true;
    PopupBase::Close();
}

void BattleOptionPopup::ClosePanel(State nextState) {
    // Tests and sets the lock in one step; a call during a switch returns before it can change
    // _nextState.
    if (std::exchange(_panelProcessing, true)) return;
    _nextState = nextState;
    PopupBase::ClosePanel(GetPopupPanelName());
}

void BattleOptionPopup::CallbackClose() {
    // This is still the old panel, because _state changes only further down.
    GetChildren(GetPopupPanelName()).SetLocalPositionX(kParkedX);
    if (_nextState == State::kNone) return PopupBase::CallbackClose();
    // Resetting _nextState matters later: Close on the option panel relies on kNone being there to
    // end the popup.
    _state = std::exchange(_nextState, State::kNone);
    GetChildren(GetPopupPanelName()).SetLocalPositionX(0);
    OpenPanel(GetPopupPanelName());
}

void BattleOptionPopup::CallbackOpen() {
    _panelProcessing = false;
    // The base is told only until the popup counts as open; after that, a panel's opening merely
    // lifts the lock.
    if (!IsOpenEnd()) PopupBase::CallbackOpen();
}

VELTRUNE_COMPONENT(BattleOptionPopup);

}  // namespace veltrune
