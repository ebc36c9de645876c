/*
 * Groups the master tables by the occasion that needs them and requests a whole group at once.
 * Each group is a list of types, from which come both the table instances to register and the
 * names to report. A public request passes its groups to Request, which registers their tables
 * with the DataManager and then starts the loading. AllDataNames walks the same groups without
 * touching the DataManager, so a table added to a group is covered on both paths.
 */
#include "data/master/master_sets.h"

#include "data/data_manager.h"
#include "data/master/banner_master.h"
#include "data/master/battle_ai_master.h"
#include "data/master/battle_emotion_master.h"
#include "data/master/battle_terminology_master.h"
#include "data/master/card_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/master/event_master.h"
#include "data/master/gacha_master.h"
#include "data/master/login_bonus_master.h"
#include "data/master/quest_master.h"
#include "data/master/rank_master.h"
#include "data/master/shop_masters.h"
#include "data/master/story_master.h"
#include "data/master/support_rule_masters.h"
#include "data/master/target_status_masters.h"
#include "data/master/tutorial_master.h"

namespace veltrune {

namespace {

constexpr int kTablesPerRequest = 4;

/// Tables in request order.
template <class... Tables>
struct TableSet : TableRegistration<Tables...> {
    // The fold runs from left to right, so tables are registered in the order of the template
    // arguments.
    void Add() const { (DataManager::Instance().AddMasterInitRequestData(Tables::Instance()), ...); }
    void AppendNames(std::vector<std::string>& names) const { (names.emplace_back(Tables::kDataName), ...); }
};

// The glossary comes before the cards, whose texts highlight its terms.
const TableSet<BattleTerminologyMaster, CardMaster, SupportMaster, CharacterMaster, EquipmentMaster, GachaMaster,
               GachaCampaignMaster, StoryMaster, ChapterMaster, ClassLevelMaster, SleeveMaster, DeckMaster,
               AutoDeckMaster, DeckShopMaster, InitialPriceMaster, CategoryCheckMaster, QuestMaster, DailyQuestMaster,
               DailyQuestCampaignMaster, SpecialQuestMaster, ItemMaster, BannerMaster, RankMaster, ClassMaster,
               LeaderSkinMaster, PracticeBattleMaster, SeasonMaster, SeasonRewardMaster, SleeveShopMaster,
               LeaderSkinShopMaster, LoginBonusMaster, LoginBonusBalloonMaster, BattleEmotionMaster, MatMaster,
               MatShopMaster, CardCategoryNameMaster, PreviewMaster, CampaignLoginBonusMaster,
               CampaignLoginBonusBalloonMaster, EventMaster, EventDeckMaster, EventRewardMaster>
    kLogin;
const TableSet<TrickSupportMaster, AppendCardEffectsMaster, SupportTrashSummonMaster, SupportTargetStatusMaster,
               ChargingSupportMaster, SupportSacrificeMaster, StatusCheckAppendMaster, BattleTargetStatusMaster>
    kBattle;
const TableSet<BattleAiMaster, BattleAiStrengthMaster> kComputer;
const TableSet<GachaBenefitsScheduleMaster> kHome;
const TableSet<TutorialScenarioMaster, TutorialDeckMaster, TutorialCardMaster, TutorialCharacterMaster,
               TutorialEquipmentMaster, TutorialSupportMaster>
    kTutorial;

// All sets are registered before the single MasterInitRequest, so several sets go out together.
// Starting the request inside the fold would begin loading with only the first set registered.
template <class... Sets>
void Request(const Sets&... sets) {
    (sets.Add(), ...);
    DataManager::Instance().MasterInitRequest(DataManagerBase::UseCache::kUpdate, kTablesPerRequest);
}

}  // namespace

void MasterSets::RequestLogin() { Request(kLogin); }

void MasterSets::RequestBattle(bool isAgainstComputer) {
    // Against the computer ten tables are registered, the eight of kBattle and then the two of
    // kComputer; otherwise only the eight.
    isAgainstComputer ? Request(kBattle, kComputer) : Request(kBattle);
}

void MasterSets::RequestHome() { Request(kHome); }

void MasterSets::RequestTutorial() { Request(kTutorial); }

// A new set must be appended here as well, or its names are left out. Nothing removes duplicates,
// so a table placed in two sets would be named twice.
std::vector<std::string> MasterSets::AllDataNames() {
    std::vector<std::string> names;
    kLogin.AppendNames(names);
    kBattle.AppendNames(names);
    kComputer.AppendNames(names);
    kHome.AppendNames(names);
    kTutorial.AppendNames(names);
    return names;
}

}  // namespace veltrune
