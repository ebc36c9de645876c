/*
 * Shows the current season's dates, the player's wins and one cell for each reward of the season.
 * Init compares each reward's level with the player's own, sorts the rows by the result and stacks
 * the cells downwards in the scroll view. A cell whose reward is a card, sleeve or mat opens a
 * larger view when tapped.
 */
#include "scenes/home/season_reward_popup.h"

#include <algorithm>

#include "data/master/rank_master.h"
#include "data/time_utils.h"
#include "data/user/user_records.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/detail/card_view_popup.h"
#include "scenes/cards/reward/reward_item_icon.h"
#include "scenes/shop/cosmetic_popups.h"

namespace veltrune {
namespace {

/// Makes the popup that shows a reward large; empty for a reward that has none.
std::function<Ref<PopupBase>()> ViewerOf(const RewardUtils::Format& reward) {
    // The id is copied out because the returned functions run later, on a tap, when the referenced
    // reward may be gone.
    const uint32_t id = reward._value1;
    if (reward._category == RewardCategory::kCard) return [id] { return CardViewPopup::Create(id); };
    if (reward._category == RewardCategory::kSleeve) return [id] { return SleeveViewPopup::Create(id); };
    if (reward._category == RewardCategory::kMat) return [id] { return MatViewPopup::Create(id); };
    return nullptr;
}

}  // namespace

Ref<SeasonRewardPopup> SeasonRewardPopup::Create(bool dontDestroy) {
    const auto popup = WidgetManager::CreateTemplate<SeasonRewardPopup>("UI/Common/SeasonRewardPopup");
    popup->Init(dontDestroy);
    return popup;
}

void SeasonRewardPopup::Init(bool dontDestroy) {
    _motionKind = MotionKind::kSlideUnder;
    _dontDestroy = dontDestroy;
    SetCloseButton("Popup/ReturnButton");

    const auto standing = UserSeason::Instance().GetNowSeasonData();
    // With no current season the time label keeps the text of its template.
    if (const auto season = SeasonMaster::Instance().TryGetValue(SeasonMaster::Instance().GetNowSeasonNo())) {
        const auto text = [](DateTime date) {
            return TimeUtils::DateTimeToString(date, TimeUtils::DateTimeStringKind::kFull);
        };
        ReplaceTextString("Popup/SeasonView/TimeLabel", text(season->_startDate) + "〜" + text(season->_endDate));
    }
    // Wins above the cap are shown as the cap, so 120000 wins read 99999.
    ReplaceTextPlaceholder("Popup/SeasonView/WinNumLabel", "#NUM#",
                           fmt::to_string(std::min(standing->_totalWinCnt, kMaxSeasonWinsShown)));

    auto rows = SeasonRewardMaster::Instance().GetNowRewardData().Values();
    // A reward at exactly the player's level counts as reached.
    const auto isCleared = [&](const auto& row) { return row->_level <= standing->_level; };
    // False sorts before true, so unreached rows come first, and within each group the level
    // rises. With levels 1 to 5 and a player at level 3 the order is 4, 5, 1, 2, 3.
    std::ranges::sort(rows, {}, [&](const auto& row) { return std::pair(isCleared(row), row->_level); });
    const SceneObject list = GetChildren("Popup/RewardScrollView");
    // The first cell sits at 0 and each later one a cell height lower: -256, then -512.
    for (float y = 0; const auto& row : rows) {
        SeasonRewardItemCell::Create(*row, list, isCleared(row))->SetLocalPositionY(y);
        y -= kCellHeight;
    }
    // This comes after the loop so that the view is reset with all its cells in place.
    list.GetComponent<ScrollView>()->ResetPosition();
}

Ref<SeasonRewardItemCell> SeasonRewardItemCell::Create(const SeasonRewardMasterValue& row, Ref<Object> parent,
                                                       bool cleared) {
    const auto cell = WidgetManager::CreateTemplate<SeasonRewardItemCell>("UI/Common/SeasonRewardItemCell", parent);
    const auto reward = RewardUtils::Format::ParseItemFormat(row._reward);
    cell->ReplaceTextString("WinNumLabel", fmt::format("{}勝", row._totalWinCnt));
    cell->ReplaceTextString("ItemDetailLabel", RewardUtils::GetNameAndNumber(row._reward));
    cell->GetChildren("ClearIcon").SetActive(cleared);
    const Ref<RewardItemIcon> icon = RewardItemIcon::Create(reward, cell->GetObject());
    icon->SetLocalPosition(-318, 0, 0);
    icon->SetMaxHeight(200);
    // Other kinds of reward yield an empty function, so their cells get no touch handling from
    // here.
    if (const auto createViewer = ViewerOf(reward)) {
        // The lambda keeps its own copy of the function and makes a new popup on each tap; nothing
        // is created until then.
        cell->AddComponent<WidgetTouch>()->SetOnClickEvent([createViewer] {
            SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch);
            createViewer()->Open();
        });
    }
    return cell;
}

VELTRUNE_COMPONENT(SeasonRewardPopup);
VELTRUNE_COMPONENT(SeasonRewardItemCell);

}  // namespace veltrune
