#pragma once

#include <string>

#include "server/player/player.h"

namespace veltrune::server {

// The tables that the client mirrors; player_tables.cpp has their columns.
extern const PlayerTable kUserData, kUserCard, kUserDeck, kUserGacha, kUserGachaCampaign, kUserChapter, kUserBattle,
    kUserClass, kUserSleeve, kUserMat, kUserItem, kUserRank, kUserSeason, kUserLeaderSkin, kUserLoginBonus,
    kUserCampaignLoginBonus, kUserVictory, kUserTotalVictory, kUserSetting, kUserDeckShop, kUserEvent, kUserPresent;

// Tables that several areas of the server share. One that only a single file needs is declared there.
extern const PlayerTable kUserFriend, kTutorial, kHistory, kInvitation;

/// The table that a client may load under that name, or null.
const PlayerTable* FindLoadableTable(const std::string& name);

}  // namespace veltrune::server
