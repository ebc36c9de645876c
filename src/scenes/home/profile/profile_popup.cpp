/*
 * Fills a profile panel from the user's stored data and runs its four buttons. Init writes the
 * name, id and win counts, then the rank gauge and the class rows. The buttons share _canTouch:
 * the first tap takes it, and it is given back when what the tap started has ended. The season
 * rewards replace the profile rather than cover it: the profile closes, the rewards open from its
 * close callback, and Reopen brings the same profile back. AllClose can end either state from
 * outside.
 */
#include "scenes/home/profile/profile_popup.h"

#include "battle/ui/result/result_low_rank_gauge.h"
#include "battle/ui/result/result_series_gauge.h"
#include "data/master/class_master.h"
#include "data/master/rank_master.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "engine/platform/device.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/leader_skin.h"
#include "scenes/home/friend/friend_popups.h"
#include "scenes/home/season_reward_popup.h"
#include "scenes/startup/chained_popup.h"
#include "scenes/startup/player_name_popups.h"

namespace veltrune {
namespace {

constexpr float kRankGaugeScale = 0.85f;

std::string PlayerName() { return UserData::Instance().GetValue()->_name; }

}  // namespace

Ref<ProfilePopup> ProfilePopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<ProfilePopup>("UI/Scenes/HomeScene/ProfilePopup");
    popup->_motionKind = MotionKind::kSlideUnder;
    return popup;
}

bool ProfilePopup::Init() {
    ReplaceTextString("Popup/NameFrame/NameLabel", PlayerName());
    ReplaceTextString("Popup/IDFrame/IDLabel", UserData::Instance().GetValue()->_playerId);
    ReplaceTextString("Popup/RecordFrame/SeasonRecord/SeasonWinNum",
                      std::min(UserSeason::Instance().GetNowSeasonData()->_totalWinCnt, kMaxSeasonWinsShown));
    ReplaceTextString(
        "Popup/RecordFrame/TotalWinRecord/RankWinNum",
        std::min(UserTotalVictory::Instance().GetBattleTotalVictory(BattleKind::kRank), kMaxSeasonWinsShown));
    SetRankView();
    SetClassProficiencyView();

    const auto exclusive = [this](Action action) -> Action {
        // Takes the flag and runs the action only if it was still true, so a second tap before the
        // first is over does nothing. An action that keeps the popup open must set _canTouch again
        // later; the return button need not, as it closes.
        return Bind([this, action] {
            if (std::exchange(_canTouch, false)) action();
        });
    };
    SetButtonMotionAndCallback("Popup/NameFrame/ChangeButton", exclusive([this] { OpenNameInput(); }));
    SetButtonMotionAndCallback("Popup/IDFrame/CopyButton", exclusive([this] { CopyPlayerId(); }));
    SetButtonMotionAndCallback("Popup/RecordFrame/SeasonRecord/RewardButton", exclusive([this] {
                                   SetCloseEndCallback(Bind(&ProfilePopup::OpenSeasonRewards));
                                   Close();
                               }));
    SetButtonMotionAndCallback("Popup/ReturnButton", exclusive([this] { Close(); }), SoundEffectDefine::kNegativeTouch);
    return true;
}

void ProfilePopup::SetRankView() {
    const auto rank = UserRank::Instance().GetValue();
    const RankMaster& ranks = RankMaster::Instance();
    SceneObject gauge;
    // A promotion rank is shown by wins and losses, another by its points; both branches only
    // yield an object, placed in the same way below.
    if (ranks.GetValueFromPrimaryKey(rank->_rankId)->IsPromotionBattle()) {
        const auto series = ResultSeriesGauge::Create({.rankId = rank->_rankId,
                                                       .nowWin = static_cast<int>(rank->_promotionWinCnt),
                                                       .nowLose = static_cast<int>(rank->_promotionLoseCnt)});
        series->SetPromotionView(ranks.IsPromotionBattleStyle(rank->_rankId));
        gauge = series->GetObject();
    } else {
        const auto points = ResultLowRankGauge::Create(rank->_rankId, rank->_exp);
        points->ActivateCurrentPtLabel(rank->_exp);
        gauge = points->GetObject();
    }
    gauge.SetParent(GetChildren("Popup/RecordFrame/RankRecord"));
    gauge.SetLayerAllChildren(GetObject());
    gauge.SetLocalPosition(0, 0);
    gauge.SetLocalScale(kRankGaugeScale);
}

void ProfilePopup::SetClassProficiencyView() {
    const ClassLevelMaster& levels = ClassLevelMaster::Instance();
    for (const auto& row : UserClass::Instance().GetValueToList()) {
        const SceneObject frame = GetChildren(fmt::format("Popup/ClassDetailFrame/ClassFrame{}", row->_class));
        frame.GetChildren<LeaderSkinSprite>("IconFrame/LeaderIcon")->SetSkin(row->_skinId);
        ReplaceTextString(frame.GetChildren("RankFrame/RankLabel"), row->_lv);
        ReplaceTextString(frame.GetChildren("ClassNameLabel"),
                          ClassUtils::GetClassName(static_cast<CardClass>(row->_class), ClassUtils::NameKind::kFull));
        ReplaceTextString(frame.GetChildren("ClassWinNum"), row->_multiWinCnt);

        const auto next = levels.TryGetValue(row->_class, row->_lv + 1);
        // No row for the next level means the top is reached: the texts are blanked and 1 of 1
        // draws a full gauge.
        if (!next) {
            for (const char* label : {"RankNext", "RankNextNum"}) ReplaceTextString(frame.GetChildren(label), "");
            SetProgressBarNumber(frame.GetChildren("RankGauge"), 1, 1);
            continue;
        }
        const auto reached = levels.TryGetValue(row->_class, row->_lv);
        // Thresholds are running totals, so the gauge subtracts the point where this level began.
        // Between 100 and 250 with 180 earned, 70 are left and the gauge stands at 80 of 150. A
        // double lets the difference go below 0 and be clamped.
        const double base = reached ? reached->_totalExp : 0;
        ReplaceTextString(frame.GetChildren("RankNextNum"), next->_totalExp - std::min(row->_exp, next->_totalExp));
        SetProgressBarNumber(frame.GetChildren("RankGauge"), std::max(row->_exp - base, 0.0), next->_totalExp - base);
    }
}

void ProfilePopup::OpenNameInput() {
    // Needed besides the button's own lock, because a retry after a refused name comes here
    // without a tap, when the earlier input may have freed the flag on closing.
    _canTouch = false;
    const auto input = PlayerNameInputPopup::Create(PlayerName(), PlayerNameInputPopup::InputCategory::kChange);
    input->SetOKButtonCallback(Bind([this](WordFlg flg) {
        // An empty name reopens the input at once, a forbidden word does so after its message;
        // other results are left to the callback below.
        if (flg == WordFlg::kEmpty) return OpenNameInput();
        if (flg != WordFlg::kNgword) return;
        OpenMessagePopup("使用できない文字列が含まれています。", Bind(&ProfilePopup::OpenNameInput))
            ->SetCloseButtonValue(WidgetCommonSprite::_redButton, WidgetCommonColor::_redButton, "閉じる");
    }));
    input->SetCheckOKButtonCallback(Bind([this] {
        ReplaceTextString("Popup/NameFrame/NameLabel", PlayerName());
        Call(_nameChangeCallback);
        _canTouch = true;
    }));
    input->SetCloseEndCallback(Bind([this] { _canTouch = true; }));
    input->Open();
}

void ProfilePopup::CopyPlayerId() {
    Device::SetClipboard(UserData::Instance().GetValue()->_playerId);
    const auto notice = FriendUUIDCopyPopup::Create();
    notice->SetCloseEndCallback(Bind([this] { _canTouch = true; }));
    notice->Open();
}

void ProfilePopup::OpenSeasonRewards() {
    // Keeps the closed profile alive, since Reopen opens this very object again.
    _dontDestroy = true;
    _seasonRewardPopup = SeasonRewardPopup::Create(false);
    _seasonRewardPopup->SetCloseEndCallback(Bind(&ProfilePopup::Reopen));
    // On the second UI camera, so that nothing of the page behind, such as a shop poster, shows through it.
    _seasonRewardPopup->SetLayerAllChildren(LayerKind::kUI2);
    _seasonRewardPopup->Open();
}

void ProfilePopup::Reopen() {
    _dontDestroy = false;
    _seasonRewardPopup = nullptr;
    // Otherwise the next close would lead to the rewards again.
    SetCloseEndCallback(nullptr);
    Open();
    _canTouch = true;
}

void ProfilePopup::AllClose(Action callback) {
    // Without rewards on show, the new callback replaces OpenSeasonRewards if that is waiting.
    // With them it replaces Reopen, and the hidden profile, kept by _dontDestroy, has to be
    // destroyed here.
    if (!_seasonRewardPopup) {
        SetCloseEndCallback(std::move(callback));
        return Close();
    }
    _seasonRewardPopup->SetCloseEndCallback(std::move(callback));
    _seasonRewardPopup->Close();
    DestroySceneObject();
}

VELTRUNE_COMPONENT(ProfilePopup);

}  // namespace veltrune
