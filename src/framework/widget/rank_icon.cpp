/*
 * Shows a player's rank by leaving one child badge of a template visible, then sets that badge's
 * level as text or as a group of marks. Icons come in two sizes that differ in their template, and
 * can be made from a rank and level or from a master id that is turned into both. Drawing only
 * switches badges off, so a reused icon has to be switched on as a whole before it is drawn again.
 */
#include "framework/widget/rank_icon.h"

#include "data/master/rank_master.h"
#include "engine/scene/template_registry.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

// Follows the order of PlayerRank from kPawn on, as ShowRank counts through both together. Each
// name is also a child of the template and, after "Rank", the name of a sprite.
constexpr const char* kRankNames[] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "King", "Emperor"};
/// An emperor's mark of this number stays on at every higher level.
constexpr uint32_t kLastingEmperorMark = 5;

template <class Icon>
Ref<Icon> CreateForId(uint32_t rankId, int iconBaseDepth, Ref<Object> parent) {
    // The id must exist in the master, as the row supplies both the rank and the level to show.
    const auto step = RankMaster::Instance().GetValueFromPrimaryKey(rankId);
    return Icon::Create(step->GetViewRank(), step->_viewLevel, iconBaseDepth, parent);
}

}  // namespace

template <class T>
Ref<T> RankIconBase::Create(const char* templateName, PlayerRank rank, uint32_t level, int iconBaseDepth,
                            Ref<Object> parent) {
    const Ref<T> icon = WidgetManager::CreateTemplate<T>(templateName, parent);
    icon->ShowRank(rank, level);
    icon->SetDepth(iconBaseDepth);
    return icon;
}

void RankIconBase::Reload(PlayerRank rank, uint32_t level) {
    // ShowRank does not switch the chosen badge on, so one hidden by an earlier rank has to be
    // brought back here, inactive objects included.
    for (const Ref<Object>& object : GetObject().Subtree(Include::kInactiveToo)) object->SetActive(true);
    ShowRank(rank, level);
}

void RankIconBase::ShowRank(PlayerRank rank, uint32_t level) {
    for (int value = static_cast<int>(PlayerRank::kPawn); const std::string name : kRankNames) {
        const SceneObject badge = GetChildren(name);
        if (static_cast<PlayerRank>(value++) != rank) {
            badge.SetActive(false);
            continue;
        }
        ReplaceSprite(GetObject(), "Rank" + name);
        ShowLevel(badge, rank, level);
    }
}

void RankIconBase::ShowLevel(SceneObject badge, PlayerRank rank, uint32_t level) {
    // A king's level is written as a number and has no marks to go through.
    if (rank == PlayerRank::kKing) {
        ReplaceTextString(badge.GetChildren("Level"), level);
        return;
    }
    for (const Ref<Object>& mark : badge->Children()) {
        // The children of the badge are named by their number, which is the level they stand for.
        const uint32_t number = Parse<uint32_t>(mark->Name());
        // Below emperor the marks add up: level 3 lights 1, 2 and 3. An emperor at level 3 lights
        // mark 3 alone, while at level 7 mark 7 is lit and mark 5 stays on beside it.
        const bool isExclusive = rank == PlayerRank::kEmperor && number != kLastingEmperorMark;
        mark->SetActive(isExclusive ? level == number : level >= number);
    }
}

Ref<RankLargeIcon> RankLargeIcon::Create(PlayerRank rank, uint32_t level, int iconBaseDepth, Ref<Object> parent) {
    return RankIconBase::Create<RankLargeIcon>("UI/Rank/Large/RankIcon", rank, level, iconBaseDepth, parent);
}

Ref<RankLargeIcon> RankLargeIcon::Create(uint32_t rankId, int iconBaseDepth, Ref<Object> parent) {
    return CreateForId<RankLargeIcon>(rankId, iconBaseDepth, parent);
}

Ref<RankSmallIcon> RankSmallIcon::Create(PlayerRank rank, uint32_t level, int iconBaseDepth, Ref<Object> parent) {
    return RankIconBase::Create<RankSmallIcon>("UI/Rank/Small/RankIcon", rank, level, iconBaseDepth, parent);
}

Ref<RankSmallIcon> RankSmallIcon::Create(uint32_t rankId, int iconBaseDepth, Ref<Object> parent) {
    return CreateForId<RankSmallIcon>(rankId, iconBaseDepth, parent);
}

VELTRUNE_COMPONENT(RankLargeIcon);
VELTRUNE_COMPONENT(RankSmallIcon);

}  // namespace veltrune
