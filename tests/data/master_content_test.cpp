/*
 * Checks the game's master data for consistency, reading the documents as the server does and, in
 * one test, loading them into the client's tables as well. Rows loads a table on first use and
 * keeps it for the rest of the test; RowOf and ExpectRow build on it to follow references from one
 * table to another. The tests then look for missing rewards, unlawful decks, unplayable cards,
 * texts that disagree with their rules, and rules that no card uses.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/data_table.h"
#include "data/master/master_sets.h"
#include "master_files.h"
#include "server/player/decks.h"
#include "server/player/rewards.h"
#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune {
namespace {

using server::Row;

/// Tables are named here without their "_master".
class MasterContentTest : public testing::Test {
protected:
    // Clears the client's tables, which are singletons, so that the rows loaded by one test do not
    // reach the next.
    ~MasterContentTest() override { Singletons::DestroyAll(); }

    // The reference stays good while further tables are loaded, since a std::map does not move its
    // entries. Callers rely on this when they loop over one table and look up another.
    const std::vector<Row>& Rows(const std::string& table) {
        const auto [entry, isNew] = _tables.try_emplace(table);
        if (isNew) {
            for (const Json& document : MasterDocuments(table + "_master")) entry->second.Append(document);
        }
        return entry->second.Rows();
    }

    // Takes a row's first column as its key, so that column has to be a whole number.
    static int64_t KeyOf(const Row& row) { return Parse<int64_t>(TextOf(row.Columns().front())); }

    // An id of 0 means that nothing is referred to, and passes.
    void ExpectRow(const std::string& target, int64_t id, const std::string& table, const Row& from) {
        if (id == 0) return;
        EXPECT_TRUE(std::ranges::count(Rows(target), id, KeyOf))
            << table << " " << KeyOf(from) << " names the missing " << target << " " << id;
    }

    /// The row of a key, which the packer has vouched for.
    const Row& RowOf(const std::string& table, int64_t key) {
        // Calls Rows first so that the table is loaded; the at() below would throw otherwise. The
        // key column's name is taken from the first row, so the table must not be empty.
        const std::string column = Rows(table).at(0).Columns().begin().key();
        return _tables.at(table).Get(column, key);
    }

private:
    std::map<std::string, server::MasterTable> _tables;
};

TEST_F(MasterContentTest, TheClientReadsEveryTable) {
    const std::vector<std::string> names = MasterSets::AllDataNames();
    // Going through a set makes a name listed twice fall short of the count. Adding a table means
    // raising this number.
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

TEST_F(MasterContentTest, EveryRewardExists) {
    using enum RewardCategory;
    // Categories absent from this map name no row to look up, so their rewards are parsed but not
    // followed.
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

TEST_F(MasterContentTest, EveryDeckIsLegal) {
    for (const Row& deck : Rows("deck")) {
        SCOPED_TRACE(KeyOf(deck));
        const std::vector<int64_t> cardIds = server::MasterDeckCards(deck);
        EXPECT_EQ(std::ssize(cardIds), SettingMax::kBattleDeckCard);
        int rainbows = 0;
        for (const int64_t id : cardIds) {
            const Row& card = RowOf("card", id);
            // Counts copies, not different cards: two of the same rainbow card add 2 towards the
            // deck's limit.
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
        // The rest concerns support cards, whose status_id leads to the row with their targets.
        if (kind != CardKind::kSupport) continue;
        const Row& support = RowOf("support", card.Int("status_id"));
        EXPECT_NE(support.Int("target1"), 0);
        EXPECT_TRUE(playable.contains(static_cast<SupportTarget2>(support.Int("target2"))));
    }
    for (const Row& unit : Rows("character")) {
        const auto has = [&](CharacterTrigger trigger) {
            return std::ranges::count(unit.Ids("support_triggers"), static_cast<int64_t>(trigger)) > 0;
        };
        // A unit may ask for a target on its own side or on the other when summoned, but not
        // through both of these triggers.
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
        // Drops the key's last digit and keeps the five before it: 1110071 becomes 111007, then
        // card 11007.
        const int64_t cardId = KeyOf(support) / 10 % 100000;
        // The tutorial's rows are numbered apart, and a choice's own row never runs.
        if (cardId < 10000 || !RowOf("card", cardId).Text("select_card_ids").empty()) continue;
        const std::string& text = RowOf("card", cardId).Text("comment");
        // Effects on cards in the hand are worded as a bonus, so a damage of 2 is expected as "+2"
        // there, and as "2ダメージ" elsewhere.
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
            // The term ends at the closing bracket or at a colon, whichever comes first, so 【威厳:2】
            // gives 威厳. Without a colon, find returns npos and the minimum settles on the bracket.
            const std::string term = text.substr(at, std::min(text.find("】", at), text.find(':', at)) - at);
            EXPECT_TRUE(terms.contains(term)) << KeyOf(card) << " " << term;
        }
    }
}

TEST_F(MasterContentTest, TheCardSetUsesEveryRule) {
    // A group of columns that share one set of codes. Together their rows must use every code from
    // 1 to last, save those excused.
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
        // Starting from the excused codes lets them pass the check below without a row that uses
        // them.
        std::set<int64_t> used = excused;
        for (const auto& [table, column] : columns) {
            for (const Row& row : Rows(table)) std::ranges::copy(row.Ids(column), std::inserter(used, used.end()));
        }
        for (int64_t code = 1; code <= last; ++code)
            EXPECT_TRUE(used.contains(code)) << columns[0].second << " " << code;
    }
    for (const std::string table : {"support", "support_target_status", "support_trash_summon", "trick_support"}) {
        // A column that no row sets to anything but its default would be a rule without a card.
        // Both sides are compared as text, so a number and its written form count as equal.
        const Json defaults = MasterDocuments(table + "_master").front().at("defaults");
        for (const auto& [column, value] : defaults.items()) {
            const auto differs = [&](const Row& row) { return row.Text(column) != TextOf(value); };
            EXPECT_TRUE(std::ranges::any_of(Rows(table), differs)) << table << " never uses " << column;
        }
    }
}

}  // namespace
}  // namespace veltrune
