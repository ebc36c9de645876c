#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/data_table.h"
#include "data/master/master_sets.h"
#include "engine/storage/storage.h"
#include "master_files.h"
#include "server/player/decks.h"
#include "server/player/rewards.h"
#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune {
namespace {

using server::Row;

/// Columns of `table` whose ids name rows of `target`. An id of 0 names none.
struct Reference {
    const char* table;
    std::vector<const char*> columns;
    const char* target;
};

const std::vector<Reference> kReferences = {
    {"append_card_effects", {"support_id"}, "support"},
    {"auto_deck", {"deck_id"}, "deck"},
    {"battle_emotion", {"skin_id"}, "leader_skin"},
    {"battle_target_status", {"support_id"}, "support"},
    {"campaign_login_bonus_balloon", {"campaign_id"}, "campaign_login_bonus"},
    {"campaign_login_bonus_balloon", {"skin_id"}, "leader_skin"},
    {"card", {"select_card_ids"}, "card"},
    {"card", {"category"}, "card_category_name"},
    {"card", {"class"}, "class"},
    {"chapter", {"my_deck_id", "enemy_deck_id"}, "deck"},
    {"chapter", {"my_skin_id", "enemy_skin_id"}, "leader_skin"},
    {"chapter", {"common_ai_id", "class_ai_id"}, "battle_ai"},
    {"chapter", {"ai_strength_id"}, "battle_ai_strength"},
    {"character", {"support_ids", "equipment_support_ids"}, "support"},
    {"charging_support", {"released_support_id"}, "support"},
    {"class_level", {"class"}, "class"},
    {"daily_quest", {"special_id"}, "special_quest"},
    {"deck", {"card_ids"}, "card"},
    {"deck_shop", {"deck_id"}, "deck"},
    {"deck_shop", {"price_id"}, "initial_price"},
    {"deck_shop", {"icon_card_id", "view_card_ids"}, "card"},
    {"deck_shop", {"sleeve_ids"}, "sleeve"},
    {"deck_shop", {"mat_ids"}, "mat"},
    {"equipment", {"add_support_ids"}, "support"},
    {"event_deck", {"event_id"}, "event"},
    {"event_deck", {"deck_id"}, "deck"},
    {"event_deck", {"sleeve_id"}, "sleeve"},
    {"event_deck", {"mat_id"}, "mat"},
    {"event_reward", {"event_id"}, "event"},
    {"gacha", {"ticket"}, "item"},
    {"gacha_benefits_schedule", {"gacha_id"}, "gacha"},
    {"gacha_campaign", {"gacha_ids"}, "gacha"},
    {"leader_skin", {"skin_id"}, "login_bonus_balloon"},
    {"leader_skin_shop", {"preview_id"}, "preview"},
    {"leader_skin_shop", {"skin_id"}, "leader_skin"},
    {"leader_skin_shop", {"card_ids"}, "card"},
    {"leader_skin_shop", {"sleeve_ids"}, "sleeve"},
    {"leader_skin_shop", {"set_item_ids"}, "leader_skin_shop"},
    {"login_bonus_balloon", {"skin_id"}, "leader_skin"},
    {"mat_shop", {"preview_id"}, "preview"},
    {"mat_shop", {"mat_ids"}, "mat"},
    {"practice_battle", {"chapter_id"}, "chapter"},
    {"preview", {"skin_id"}, "leader_skin"},
    {"preview", {"sleeve_id"}, "sleeve"},
    {"preview", {"mat_id"}, "mat"},
    {"quest", {"special_id"}, "special_quest"},
    {"rank", {"down_rank_id"}, "rank"},
    {"season_reward", {"season_no"}, "season"},
    {"sleeve_shop", {"preview_id"}, "preview"},
    {"sleeve_shop", {"sleeve_ids"}, "sleeve"},
    {"status_check_append", {"append_support_id"}, "support"},
    {"story", {"chapter_ids"}, "chapter"},
    {"support",
     {"summon_card_ids", "evolution_card_id", "hand_summon_card_id", "deck_summon_card_id", "transform_card_id"},
     "card"},
    {"support",
     {"use_support_id_to_summoned_unit", "collect_add_support", "collect_end_add_support",
      "cannot_copy_equipment_use_support_id", "second_target_support_id", "support_end_add_support_id"},
     "support"},
    {"support", {"target_character_id"}, "character"},
    {"support", {"use_field_check_id", "multiply_field_check_id"}, "category_check"},
    {"support", {"trick_support_id"}, "trick_support"},
    {"support", {"append_card_effects_id"}, "append_card_effects"},
    {"support", {"charging_support_id"}, "charging_support"},
    {"support", {"status_check_append_id"}, "status_check_append"},
    {"support_sacrifice", {"support_id"}, "support"},
    {"support_target_status", {"support_id"}, "support"},
    {"support_trash_summon", {"support_id"}, "support"},
    {"support_trash_summon", {"card_id"}, "card"},
    {"trick_support", {"support_id_at_hit", "support_id_at_miss"}, "support"},
    {"trick_support", {"trick_support_id_at_hit", "trick_support_id_at_miss"}, "trick_support"},
    {"tutorial_card", {"card_id", "select_card_ids"}, "card"},
    {"tutorial_character", {"character_id"}, "character"},
    {"tutorial_deck", {"skin_id"}, "leader_skin"},
    {"tutorial_deck", {"sleeve_id"}, "sleeve"},
    {"tutorial_deck", {"mat_id"}, "mat"},
    {"tutorial_deck", {"common_ai_id", "class_ai_id"}, "battle_ai"},
    {"tutorial_deck", {"ai_strength_id"}, "battle_ai_strength"},
    {"tutorial_equipment", {"equipment_id"}, "equipment"},
    {"tutorial_support", {"support_id"}, "support"},
};

/// Tables are named here without their "_master".
class MasterContentTest : public testing::Test {
protected:
    ~MasterContentTest() override { Singletons::DestroyAll(); }

    const std::vector<Row>& Rows(const std::string& table) {
        const auto [entry, isNew] = _tables.try_emplace(table);
        if (isNew) {
            for (const Json& document : MasterDocuments(table + "_master")) entry->second.Append(document);
        }
        return entry->second.Rows();
    }

    static int64_t KeyOf(const Row& row) { return Parse<int64_t>(TextOf(row.Columns().front())); }

    void ExpectRow(const std::string& target, int64_t id, const std::string& table, const Row& from) {
        if (id == 0) return;
        EXPECT_TRUE(std::ranges::count(Rows(target), id, KeyOf))
            << table << " " << KeyOf(from) << " names the missing " << target << " " << id;
    }

    /// The row of a key that `EveryReferenceResolves` vouches for.
    const Row& RowOf(const std::string& table, int64_t key) {
        const std::string column = Rows(table).at(0).Columns().begin().key();
        return _tables.at(table).Get(column, key);
    }

private:
    std::map<std::string, server::MasterTable> _tables;
};

/// The ids of a single id, an id list or a list of "id:count" pairs.
std::vector<int64_t> IdsOf(const Row& row, const std::string& column) {
    if ((column != "card_ids" && column != "gacha_ids") || row.Text(column).empty()) return row.Ids(column);
    std::vector<int64_t> ids;
    for (const std::string& pair : Split(row.Text(column), ','))
        ids.push_back(Parse<int64_t>(Split(pair, ':').front()));
    return ids;
}

TEST_F(MasterContentTest, TheClientReadsEveryTable) {
    const std::vector<std::string> names = MasterSets::AllDataNames();
    ASSERT_EQ(std::set(names.begin(), names.end()).size(), 59u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The defaults are read as a row too, which covers a table that has none.
        server::MasterTable source;
        source.Append(MasterDocumentWith(name, "[{}]"));
        for (const Json& document : MasterDocuments(name)) source.Append(document);
        EXPECT_NO_THROW(TableRegistry::Find(name)->SetValue(server::PayloadOf(source.Rows())));
    }
}

TEST_F(MasterContentTest, EveryReferenceResolves) {
    for (const auto& [table, columns, target] : kReferences) {
        for (const Row& row : Rows(table)) {
            for (const char* column : columns) {
                for (const int64_t id : IdsOf(row, column)) ExpectRow(target, id, table, row);
            }
        }
    }
    for (const Row& card : Rows("card")) {
        const char* target = std::array{"character", "support", "equipment"}.at(card.Int("kind") - 1);
        for (const char* column : {"status_id", "combo_status_id"}) ExpectRow(target, card.Int(column), "card", card);
        for (const int64_t pack : card.Ids("pack_ids")) ExpectRow("gacha", pack > 1 ? pack : 0, "card", card);
    }
    for (const Row& deck : Rows("tutorial_deck")) {
        for (int i = 1; i <= SettingMax::kBattleDeckCard; ++i)
            ExpectRow("card", deck.Int("id" + std::to_string(i)), "tutorial_deck", deck);
    }
    for (const Row& banner : Rows("banner")) {
        const auto category = static_cast<BannerCategory>(banner.Int("category"));
        if (category == BannerCategory::kBox) ExpectRow("gacha", banner.Int("detail_id"), "banner", banner);
        if (category == BannerCategory::kEvent) ExpectRow("event", banner.Int("detail_id"), "banner", banner);
    }
}

TEST_F(MasterContentTest, EveryRewardExists) {
    using enum RewardCategory;
    const std::map<RewardCategory, const char*> targets = {
        {kCard, "card"}, {kItem, "item"}, {kSleeve, "sleeve"}, {kSkin, "leader_skin"}, {kMat, "mat"}};
    for (const std::string table : {"quest", "daily_quest", "login_bonus", "campaign_login_bonus", "event_reward",
                                    "season_reward", "gacha_benefits_schedule", "chapter"}) {
        for (const Row& row : Rows(table)) {
            for (const auto& reward :
                 server::Reward::ParseList(row.Text(table == "chapter" ? "clear_reward" : "reward"))) {
                if (targets.contains(reward.category))
                    ExpectRow(targets.at(reward.category), reward.value1, table, row);
            }
        }
    }
}

TEST_F(MasterContentTest, ParallelListsAreEquallyLong) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> lists = {
        {"character", {"support_ids", "support_triggers", "support_end_triggers", "support_trigger_categories"}},
        {"character",
         {"equipment_support_ids", "equipment_support_triggers", "equipment_support_end_triggers",
          "equipment_support_trigger_categories"}},
        {"equipment", {"add_support_ids", "add_support_triggers", "add_support_trigger_categories"}},
        {"sleeve_shop", {"sleeve_ids", "preview_id"}},
        {"mat_shop", {"mat_ids", "preview_id"}},
    };
    for (const auto& [table, columns] : lists) {
        for (const Row& row : Rows(table)) {
            for (const char* column : columns) {
                EXPECT_EQ(row.Ids(column).size(), row.Ids(columns[0]).size())
                    << table << " " << KeyOf(row) << " " << column;
            }
        }
    }
}

TEST_F(MasterContentTest, EveryDeckIsLegal) {
    for (const Row& deck : Rows("deck")) {
        SCOPED_TRACE(KeyOf(deck));
        const std::vector<int64_t> cardIds = server::MasterDeckCards(deck);
        EXPECT_EQ(std::ssize(cardIds), SettingMax::kBattleDeckCard);
        int rainbows = 0;
        for (const int64_t id : cardIds) {
            const Row& card = RowOf("card", id);
            rainbows += static_cast<CardRare>(card.Int("rare")) == CardRare::kR;
            EXPECT_TRUE(card.Flag("possession")) << id;
            EXPECT_TRUE(card.Int("class") == deck.Int("class") ||
                        static_cast<CardClass>(card.Int("class")) == CardClass::kCommon)
                << id;
            EXPECT_LE(std::ranges::count(cardIds, id), SettingMax::kUserCardUse) << id;
        }
        EXPECT_LE(rainbows, SettingMax::kUserCardMaxRareUse);
    }
}

TEST_F(MasterContentTest, EveryCardCanBePlayed) {
    using enum SupportTarget2;
    const std::set playable = {kNone, kCharacter, kField, kCharacterIncludeAfters, kSpace, kCardsInDeck};
    for (const Row& card : Rows("card")) {
        SCOPED_TRACE(KeyOf(card));
        const auto kind = static_cast<CardKind>(card.Int("kind"));
        const size_t choices = card.Ids("select_card_ids").size();
        EXPECT_TRUE(choices == 0 || choices == 2);
        EXPECT_TRUE(kind == CardKind::kCharacter || static_cast<CardRare>(card.Int("rare")) != CardRare::kR)
            << "only units have a rainbow frame";
        if (kind != CardKind::kSupport) continue;
        const Row& support = RowOf("support", card.Int("status_id"));
        EXPECT_NE(support.Int("target1"), 0);
        EXPECT_TRUE(playable.contains(static_cast<SupportTarget2>(support.Int("target2"))));
    }
    for (const Row& unit : Rows("character")) {
        const auto has = [&](CharacterTrigger trigger) {
            return std::ranges::count(unit.Ids("support_triggers"), static_cast<int64_t>(trigger)) > 0;
        };
        EXPECT_FALSE(has(CharacterTrigger::kSummonTargetMine) && has(CharacterTrigger::kSummonTargetOther))
            << KeyOf(unit);
    }
}

// Catches a number that was rebalanced in a rule row but not in the text that players read.
TEST_F(MasterContentTest, RuleTextsStateTheNumbersOfTheirRows) {
    const std::pair<const char*, const char*> phrases[] = {
        {"soul", "{:+}"},          {"damage", "{}ダメージ"},           {"heal", "{}回復"},
        {"draw_cnt", "{}枚"},      {"slip_damage", "【スリップ:{}】"}, {"defense", "【ディフェンス:{}】"},
        {"dignity", "【威厳:{}】"}};
    for (const Row& support : Rows("support")) {
        const int64_t cardId = KeyOf(support) / 10 % 100000;
        // The tutorial's rows are numbered apart, and a choice's own row never runs.
        if (cardId < 10000 || !RowOf("card", cardId).Text("select_card_ids").empty()) continue;
        const std::string& text = RowOf("card", cardId).Text("comment");
        const bool strengthensHand =
            static_cast<SupportTarget2>(support.Int("target2")) == SupportTarget2::kHandIncludeAfters;
        for (const auto& [column, phrase] : phrases) {
            if (!support.Flag(column)) continue;
            const std::string expected =
                fmt::format(fmt::runtime(strengthensHand ? "{:+}" : phrase), support.Int(column));
            EXPECT_TRUE(text.find(expected) != std::string::npos) << cardId << " does not say " << expected;
        }
    }
}

TEST_F(MasterContentTest, EveryKeywordIsInTheGlossary) {
    std::set<std::string> terms;
    for (const Row& term : Rows("battle_terminology")) terms.insert(term.Text("name"));
    const std::string open = "【";
    for (const Row& card : Rows("card")) {
        const std::string& text = card.Text("comment");
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            at += open.size();
            const std::string term = text.substr(at, std::min(text.find("】", at), text.find(':', at)) - at);
            EXPECT_TRUE(terms.contains(term)) << KeyOf(card) << " " << term;
        }
    }
}

TEST_F(MasterContentTest, TheCardSetUsesEveryRule) {
    struct Codes {
        std::vector<std::pair<const char*, const char*>> columns;
        int64_t last;
        std::set<int64_t> excused = {};
    };
    const std::vector<Codes> allCodes = {
        // No rule fires kDamageBefore or kDignity.
        {{{"character", "support_triggers"},
          {"character", "equipment_support_triggers"},
          {"equipment", "add_support_triggers"}},
         38,
         {3, 13}},
        {{{"character", "attack_range"}, {"support", "attack_range"}}, 5},
        {{{"support", "target2"}}, 10},
        {{{"support", "target3"}}, 12},
        {{{"support", "support_effect_kind"}}, 18},
        {{{"support", "support_end_add_support_trigger"}}, 6},
        {{{"support", "collect_character"}}, 4},
        {{{"support", "break_equipment"}}, 3},
        {{{"support_sacrifice", "source_id"}}, 3},
    };
    for (const auto& [columns, last, excused] : allCodes) {
        std::set<int64_t> used = excused;
        for (const auto& [table, column] : columns) {
            for (const Row& row : Rows(table)) std::ranges::copy(row.Ids(column), std::inserter(used, used.end()));
        }
        for (int64_t code = 1; code <= last; ++code)
            EXPECT_TRUE(used.contains(code)) << columns[0].second << " " << code;
    }
    for (const std::string table : {"support", "support_target_status", "support_trash_summon", "trick_support"}) {
        const Json defaults = MasterDocuments(table + "_master").front().at("defaults");
        for (const auto& [column, value] : defaults.items()) {
            const auto differs = [&](const Row& row) { return row.Text(column) != TextOf(value); };
            EXPECT_TRUE(std::ranges::any_of(Rows(table), differs)) << table << " never uses " << column;
        }
    }
}

TEST_F(MasterContentTest, EveryPictureIsBaked) {
    struct Pictures {
        const char* table;
        const char* column;
        const char* folder;
        std::vector<const char*> files;
    };
    const std::vector<Pictures> allPictures = {
        {"card", "contents_id", "Card", {"/Card.png", "/Icon.png", "/Koma.png"}},
        {"card", "view_id", "Card", {"/Card.png", "/Icon.png", "/Koma.png"}},
        {"sleeve", "sleeve_id", "Sleeve", {"/UI.png", "/3DSleeve.png", "/Deck.png"}},
        {"mat", "mat_id", "Mat", {"/Mat.png", "/Select.png", "/Deck.png", "/Icon.png", "/{}.atlas.json"}},
        {"leader_skin", "skin_id", "Skin", {"/5.png", "/Scenario5.png", "/IngameIcon5.png", "/{}.atlas.json"}},
        {"deck_shop", "deck_id", "Shop/Deck", {".png"}},
        {"event_deck", "deck_id", "Shop/Deck", {".png"}},
    };
    const auto resources = std::filesystem::path(Storage::ContentPath()) / "package/resources";
    for (const auto& [table, column, folder, files] : allPictures) {
        for (const Row& row : Rows(table)) {
            const int64_t id = row.Int(column);
            for (const char* file : files) {
                const std::string path = fmt::format("Image/{}/{}{}", folder, id, fmt::format(fmt::runtime(file), id));
                EXPECT_TRUE(id == 0 || exists(resources / path)) << path;
            }
        }
    }
}

}  // namespace
}  // namespace veltrune
