/*
 * Fills the popups that show a chosen deck before a casual or a ranked battle. Each `Create` makes
 * the widget from its template and runs `Init`, which calls `ShowDeck` and then adds its own part,
 * a streak badge or a rank gauge. `_levelGauge` is set by `ShowDeck`, so whatever moves or raises
 * it has to come afterwards. The sorting layer is set last, once the children it applies to are
 * all in place.
 */
#include "online/matching/casual_battle_popups.h"

#include "battle/ui/result/class_level_widgets.h"
#include "battle/ui/result/result_low_rank_gauge.h"
#include "battle/ui/result/result_series_gauge.h"
#include "battle/ui/result/result_widgets.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/rank_master.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"

namespace veltrune {
namespace {

constexpr int kGaugeDepth = 3;
constexpr int kCasualRaise = 2;
constexpr float kLevelGaugeScale = 0.9f;
constexpr float kStreakScale = 0.8f;
constexpr float kStreakGaugeDrop = 20;
// One win is not yet a streak: the badge appears from the second.
constexpr uint32_t kShortestStreak = 2;
constexpr int kRankRaise = 20;

// Scale and offset of a rank gauge inside its holder.
struct GaugePlace {
    float scale;
    Vec3 position;
};
constexpr GaugePlace kLowRankPlace{0.53f, {-20, 0, 0}};
constexpr GaugePlace kPromotionPlace{0.56f, {-10, 0, 0}};
// For a long promotion series. The numbers equal `kLowRankPlace`, but each place can be tuned
// without the other.
constexpr GaugePlace kHighRankPlace{0.53f, {-20, 0, 0}};
// Below the plate, where the enlarged points clear the bar.
constexpr Vec3 kExpLabelPosition{412, -125, 0};
// Multiplies with the scale of the gauge around it: 1.6 * 0.53 shows the label at about 0.85 of
// its size.
constexpr float kExpLabelScale = 1.6f;
/// The gauge is shown at half size here; its caption grows back to a size that can be read, a little lower so that
/// it stays inside the plate.
constexpr float kCaptionScale = 1.5f;
constexpr float kCaptionY = 26;

// Puts the widget at the parent's origin, so an offset must be set after this call, as `ShowRank`
// does. The parent comes first because position and scale are relative to it.
void PutUnder(WidgetBase& widget, const SceneObject& parent, float scale) {
    widget.SetParent(parent);
    widget.SetLocalPosition(0, 0, 0);
    widget.SetLocalScale(scale);
}

}  // namespace

void MatchingDeckPopupBase::SetBattleStartButtonCallabck(Action action) {
    SetButtonMotionAndCallback("Popup/StartButton", std::move(action));
}

void MatchingDeckPopupBase::ShowDeck(uint32_t deckId) {
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(deckId);
    const CardClass cls = deck->GetDeckClass();
    // The leader comes from the player's record for the deck's class, not from the deck: two decks
    // of one class show the same skin.
    const uint32_t skinId = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls))->_skinId;
    ReplaceTextString("Popup/Frame/NameFrame/DeckName", deck->_name);
    ReplaceTextString("Popup/Frame/NameFrame/LeaderName",
                      LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_name);
    ReplaceTextString("Popup/Frame/NameFrame/ClassName",
                      ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls))->_fullName);
    GetChildren<LeaderSkinMask>("Popup/Frame/LeaderSkin")
        ->SetSkinMask(skinId, LeaderSkinMask::SpriteName::SelectBattleL);

    const auto gauge = ClassLevelGauge::Create(cls, kGaugeDepth);
    PutUnder(*gauge, GetChildren("Popup/Frame/LevelGauge"), kLevelGaugeScale);
    // Kept because `CasualBattlePopup::Init` still has to raise the gauge and may shift it.
    _levelGauge = gauge;
    SetCloseButton();
}

Ref<CasualBattlePopup> CasualBattlePopup::Create(uint32_t deckId) {
    const auto popup =
        WidgetManager::CreateTemplate<CasualBattlePopup>("UI/Scenes/CasualBattleScene/CasualBattlePopup");
    popup->Init(deckId);
    return popup;
}

void CasualBattlePopup::Init(uint32_t deckId) {
    ShowDeck(deckId);
    _levelGauge->SetDepth(kCasualRaise);
    const auto victory = UserVictory::Instance().TryGetValue(static_cast<uint32_t>(BattleKind::kCasual));
    // Without a record for casual battles the streak is 0, and no badge is made.
    const uint32_t streak = victory ? victory->_winCnt : 0;
    if (streak >= kShortestStreak) {
        const auto badge = ResultConsecutiveVictory::Create(streak);
        badge->SetDepth(kCasualRaise);
        PutUnder(*badge, GetChildren("Popup/Frame/ConsecutiveVictory"), kStreakScale);
        // Makes room for the badge: the gauge goes from the y of 0 that `PutUnder` gave it to -20.
        // Without a badge it stays put.
        _levelGauge->SetLocalPositionY(_levelGauge->GetLocalPosition().y - kStreakGaugeDrop);
    }
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

Ref<RankBattlePopup> RankBattlePopup::Create(uint32_t deckId) {
    const auto popup = WidgetManager::CreateTemplate<RankBattlePopup>("UI/Scenes/CasualBattleScene/RankBattlePopup");
    popup->Init(deckId);
    return popup;
}

void RankBattlePopup::Init(uint32_t deckId) {
    ShowDeck(deckId);
    ShowRank();
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void RankBattlePopup::ShowRank() {
    const auto rank = UserRank::Instance().GetValue();
    const auto master = RankMaster::Instance().GetValueFromPrimaryKey(rank->_rankId);
    const SceneObject holder = GetChildren("Popup/Frame/RankGauge");
    // Outside a promotion the rank points are shown, and this branch returns by itself; the rest
    // of the function is for a series.
    if (!master->IsPromotionBattle()) {
        const auto gauge = ResultLowRankGauge::Create(rank->_rankId, rank->_exp, 0);
        gauge->SetDepth(kRankRaise);
        PutUnder(*gauge, holder, kLowRankPlace.scale);
        gauge->SetLocalPosition(kLowRankPlace.position);
        // The gauge's parts are looked up by name, and one that is not found is skipped without
        // harm to the others.
        if (const SceneObject add = gauge->FindChild("AddExpLabel")) add.SetActive(false);
        if (const SceneObject caption = gauge->FindChild("Caption")) {
            caption.SetLocalScale(kCaptionScale);
            caption.SetLocalPositionY(kCaptionY);
        }
        if (const SceneObject exp = gauge->FindChild("ExpLabel")) {
            exp.SetLocalScale(kExpLabelScale);
            // The label keeps its own z; the one in `kExpLabelPosition` is not used.
            exp.SetLocalPosition({kExpLabelPosition.x, kExpLabelPosition.y, exp.GetLocalPosition().z});
        }
        return;
    }
    // The series as it stands before the battle: wins and losses so far, and `kNone` for a result.
    const PromotionSeries series{rank->_rankId, static_cast<int>(rank->_promotionWinCnt),
                                 static_cast<int>(rank->_promotionLoseCnt), BattleResult::kNone};
    const auto gauge = ResultSeriesGauge::Create(series);
    gauge->SetPromotionView(RankMaster::Instance().IsPromotionBattleStyle(rank->_rankId));
    gauge->SetDepth(kRankRaise);
    // A long series gets scale 0.53 at x -20, any other 0.56 at x -10.
    const GaugePlace& place = series.IsLong() ? kHighRankPlace : kPromotionPlace;
    PutUnder(*gauge, holder, place.scale);
    gauge->SetLocalPosition(place.position);
}

VELTRUNE_COMPONENT(CasualBattlePopup);
VELTRUNE_COMPONENT(RankBattlePopup);

}  // namespace veltrune
