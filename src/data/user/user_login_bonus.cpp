/*
 * Registers both login bonus tables through one namespace-scope object.
 */
#include "data/user/user_login_bonus.h"

namespace veltrune {

const TableRegistration<UserLoginBonus, UserCampaignLoginBonus> kTables;

}  // namespace veltrune
