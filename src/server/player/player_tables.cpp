/*
 * Declares the kinds of row that a player has, each with its stored name, its key columns and its
 * defaults. Player fills the key columns from a RowKey in the order given here and answers with
 * the defaults when no row is stored, so a default also describes a player who has nothing yet.
 * FindLoadableTable finds some of these tables by name and leaves the others out.
 */
#include "server/player/player_tables.h"

namespace veltrune::server {

namespace {

Json DeckColumns() {
    // Class 0 marks a free slot: CreateDeck looks for it and RequireDeck refuses it, so the
    // default must stay 0.
    Json columns = {{"u_id", 0},
                    {"sort_id", 0},
                    {"name", ""},
                    {"class", 0},
                    {"sleeve_id", SettingDefault::kDeckSleeve},
                    {"mat_id", SettingDefault::kDeckMat},
                    {"code", ""},
                    {"regist_date", kNoDate}};
    // These names must agree with SlotColumn in the deck code, which counts from 0 where this loop
    // counts from 1.
    for (int slot = 1; slot <= SettingMax::kDeckCard; ++slot) columns[fmt::format("id{}", slot)] = 0;
    return columns;
}

}  // namespace

// "uuid" stays empty: it is the device's secret, and the server keeps only its digest.
const PlayerTable kUserData("user_data", {},
                            {{"uuid", ""},
                             {"state", 0},
                             {"game_money", 0},
                             {"card_point", 0},
                             {"real_money_point", 0},
                             {"login_cnt", 0},
                             {"con_login_cnt", 0},
                             {"login_date", kNoDate},
                             {"regist_date", kNoDate},
                             {"deck_no", 0},
                             {"name", ""},
                             {"friend_max", 50},
                             {"player_id", ""},
                             {"support_id", ""}});
// "num" 0 for a missing row lets callers compare amounts without asking first whether the card is
// there.
const PlayerTable kUserCard("user_card", {"card_id"},
                            {{"card_id", 0}, {"num", 0}, {"favorite", 0}, {"last_insert_date", kNoDate}});
const PlayerTable kUserDeck("user_deck", {"u_id"}, DeckColumns());
const PlayerTable kUserGacha("user_gacha", {"gacha_id"}, {{"gacha_id", 0}, {"total_cnt", 0}, {"probability_cnt", 0}});
// The campaign is the first key and the pack the second, so each pack of a campaign has its own
// count. Swapping the names would give stored rows the wrong meaning.
const PlayerTable kUserGachaCampaign("user_gacha_campaign", {"campaign_id", "gacha_id"},
                                     {{"campaign_id", 0}, {"gacha_id", 0}, {"buy_cnt", 0}, {"update_date", kNoDate}});
// A chapter without a row reads as not cleared; only Find or Has tells it from one stored with
// "is_clear" 0.
const PlayerTable kUserChapter("user_chapter", {"chapter_id"},
                               {{"chapter_id", 0}, {"insert_date", kNoDate}, {"is_clear", 0}});
const PlayerTable kUserBattle("user_battle", {}, {{"room_id", ""}});
// A class without a row reads as level 1 with no experience, so rows need not exist before the
// first change.
const PlayerTable kUserClass("user_class", {"class"},
                             {{"class", 0},
                              {"lv", 1},
                              {"latest_lv", 1},
                              {"exp", 0},
                              {"single_win_cnt", 0},
                              {"multi_win_cnt", 0},
                              {"single_lose_cnt", 0},
                              {"multi_lose_cnt", 0},
                              {"skin_id", 0}});
// With no amount column, Get returns a filled-in row even for a sleeve that has none; Has tells
// whether one is stored. The same goes for mats and leader skins.
const PlayerTable kUserSleeve("user_sleeve", {"sleeve_id"}, {{"sleeve_id", 0}, {"make_date", kNoDate}});
const PlayerTable kUserMat("user_mat", {"mat_id"}, {{"mat_id", 0}, {"make_date", kNoDate}});
const PlayerTable kUserItem("user_item", {"item_id"}, {{"item_id", 0}, {"num", 0}, {"last_insert_date", kNoDate}});
// Without key columns there is one row for each player, and it reads as rank 1 until it is first
// stored.
const PlayerTable kUserRank(
    "user_rank", {},
    {{"rank_id", 1}, {"latest_rank_id", 1}, {"exp", 0}, {"promotion_win_cnt", 0}, {"promotion_lose_cnt", 0}});
// Keyed by season, so a new number starts from zeros while the rows of earlier seasons stay as
// they were.
const PlayerTable kUserSeason(
    "user_season", {"season_no"},
    {{"season_no", 0}, {"level", 0}, {"total_win_cnt", 0}, {"total_lose_cnt", 0}, {"total_draw_cnt", 0}});
const PlayerTable kUserLeaderSkin("user_leader_skin", {"skin_id"}, {{"skin_id", 0}, {"last_insert_date", kNoDate}});
const PlayerTable kUserLoginBonus(
    "user_login_bonus", {"bonus_id"},
    {{"bonus_id", 0}, {"login_cnt", 0}, {"play_flg", 0}, {"login_date", kNoDate}, {"make_date", kNoDate}});
// The same columns as the table above, but apart from it, so that a campaign and a bonus with
// equal ids do not share a row.
const PlayerTable kUserCampaignLoginBonus(
    "user_campaign_login_bonus", {"campaign_id"},
    {{"campaign_id", 0}, {"login_cnt", 0}, {"play_flg", 0}, {"login_date", kNoDate}, {"make_date", kNoDate}});
const PlayerTable kUserVictory("user_victory", {"battle_kind"},
                               {{"battle_kind", 0}, {"win_cnt", 0}, {"best_win_cnt", 0}});
const PlayerTable kUserTotalVictory("user_total_victory", {"battle_kind"}, {{"battle_kind", 0}, {"win_cnt", 0}});
// The flags default to 1, so a player without stored settings reads as having them on.
const PlayerTable kUserSetting("user_setting", {},
                               {{"cid_unique", ""},
                                {"push_notification_flg", 1},
                                {"replay_publish_flg", 1},
                                {"invite_online_flg", 1},
                                {"invite_offline_flg", 1},
                                {"invite_inbattle_flg", 1},
                                {"device_token", ""},
                                {"push_reg_id", ""},
                                {"unique_id", ""},
                                {"pass", ""},
                                {"review_version", ""}});
const PlayerTable kUserDeckShop("user_deck_shop", {"item_id"}, {{"item_id", 0}, {"count", 0}, {"make_date", kNoDate}});
// "update_date" tells which round the counts belong to, so whatever changes them must set it too.
// RecordEventBattle also uses these defaults as the empty tally of a new round.
const PlayerTable kUserEvent(
    "user_event", {"event_id"},
    {{"event_id", 0}, {"match_cnt", 0}, {"win_cnt", 0}, {"streak_win_cnt", 0}, {"update_date", kNoDate}});
// Append can number such rows: the key it picks is also filled in as "u_id".
const PlayerTable kUserPresent("user_present", {"u_id"},
                               {{"u_id", 0},
                                {"category", 0},
                                {"value1", 0},
                                {"value2", 0},
                                {"title", ""},
                                {"make_date", kNoDate},
                                {"is_received", 0}});

// Both players of a friendship or an application have a row.
const PlayerTable kUserFriend("user_friend", {"friend_own_id"},
                              {{"friend_own_id", 0},
                               {"accept_flg", FriendAcceptFlg::kNone},
                               {"apply_kind", FriendApplyKind::kNone}});
// A player without a row reads as being at kNoPlayerName.
const PlayerTable kTutorial("tutorial", {}, {{"progress", TutorialProgress::kNoPlayerName}});
const PlayerTable kHistory("history", {"u_id"},
                           {{"u_id", 0}, {"is_purchase", 0}, {"subject", ""}, {"description", ""}, {"date", kNoDate}});
// The name and the single key are tied to the partial index in the schema, which covers rows named
// 'invitation' by their first key. Renaming the table here alone would leave the index without
// rows.
const PlayerTable kInvitation("invitation", {"host_own_id"}, {{"host_own_id", 0}});

// The name must match exactly; any other gives null, which the caller has to handle. The pointer
// refers to a global table and is not the caller's to free.
const PlayerTable* FindLoadableTable(const std::string& name) {
    // Presents, friends, the tutorial, the history and invitations are not in this list, so their
    // names give null. A new table is found here only once it is added by hand.
    for (const PlayerTable* table :
         {&kUserData,          &kUserCard,         &kUserDeck,       &kUserGacha,
          &kUserGachaCampaign, &kUserChapter,      &kUserBattle,     &kUserClass,
          &kUserSleeve,        &kUserMat,          &kUserItem,       &kUserRank,
          &kUserSeason,        &kUserLeaderSkin,   &kUserLoginBonus, &kUserCampaignLoginBonus,
          &kUserVictory,       &kUserTotalVictory, &kUserSetting,    &kUserDeckShop,
          &kUserEvent}) {
        if (table->name == name) return table;
    }
    return nullptr;
}

}  // namespace veltrune::server
