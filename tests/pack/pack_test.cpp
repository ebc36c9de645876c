/*
 * Runs the content baker on small source trees written to a temporary folder and checks what comes
 * out: pictures, atlases, master tables, bundles, sound banks and error messages. A test writes
 * its sources below the assets folder, bakes them, and then reads either the returned counts and
 * errors or the files in the output folder. Sources, cache and output stay in place between two
 * bakes of one test, which is how the incremental behaviour can be seen. The tests of refused
 * input match the complete list of errors, so an unexpected extra error fails them as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_bank.h"
#include "engine/resources/bundle_file.h"
#include "pack/art/bitmap.h"
#include "pack/content.h"
#include "support/temp_folder.h"

namespace veltrune::pack {
namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Bitmap::Pixel kRed{255, 0, 0, 255};
constexpr Bitmap::Pixel kBlue{0, 0, 255, 255};

class PackTest : public testing::Test {
protected:
    // The two counts differ in meaning: a bake into a fresh folder can have nothing to bake
    // because the cache holds it all, and a bake after a change counts just the files it had to
    // write.
    struct Result {
        int baked;
        int written;
        std::vector<std::string> errors;
    };

    void Source(const fs::path& name, std::string_view text) { WriteFile(Assets() / name, text); }
    fs::path Assets() const { return _folder.Path() / "assets"; }
    // Looks below "out", the default of Bake, so what a bake into another folder produced cannot
    // be read through this or Picture.
    fs::path Output(const fs::path& name) const { return _folder.Path() / "out" / name; }
    Bitmap Picture(const std::string& path) const {
        return Bitmap::FromPng(ReadFile(Output("package/resources/" + path + ".png")));
    }

    // Each call makes a new Oven, so counts and errors start afresh, while the cache folder is the
    // same whatever the output folder is.
    Result Bake(const std::string& output = "out") {
        Oven oven(_folder.Path() / output, _folder.Path() / "cache", 2);
        BakeContent(oven, Assets(), "");
        return {oven.BakedCount(), oven.WrittenCount(), oven.Errors()};
    }

    // GoogleTest builds a new fixture for each test, so every test begins with an empty folder and
    // an empty cache.
    TempFolder _folder;
};

TEST_F(PackTest, ComposesASeriesFromSharedDefinitions) {
    // Both this file and the one in Card define "dot". The nearer one has to win, or the dots of
    // the cards would be lime instead of taking the ink.
    Source("art/_far.svg",
           R"(<svg><rect id="dot" width="2" height="2" fill="lime"/><preset id="cold" ink="blue"/></svg>)");
    // The repeat puts 2x2 dots at x = 0 * 4 = 0 and x = 1 * 4 = 4, so columns 0-1 and 4-5 of the
    // top two rows are inked and columns 2-3 stay clear. The slot receives whatever a row
    // contains.
    Source("art/Card/_near.svg", R"svg(<svg>
      <rect id="dot" width="2" height="2" fill="currentColor"/>
      <template id="face" ink="red" width="8" height="4">
        <use each="0..1" href="#dot" x="{i * (2 + 2)}" color="{ink}"/><slot/>
      </template></svg>)svg");
    // A plain name is placed in the folder of its source, giving Card/1, while a leading slash
    // starts from the resources root, giving Big/2. Row 2 takes blue ink from its preset in place
    // of the template's red, and its own rectangle fills the slot in both of its pictures.
    Source("art/Card/cards.svg", R"(<svg><series>
      <picture name="{id}" template="face"/>
      <picture name="/Big/{id}" width="8" height="4" scale="2" if="{id}=2"><insert template="face"/></picture>
      <row id="1"/>
      <row id="2" preset="cold"><rect y="2" width="8" height="2" fill="red"/></row>
    </series></svg>)");
    ASSERT_THAT(Bake().errors, ElementsAre());

    EXPECT_EQ(Picture("Card/1").At(5, 1), kRed);
    EXPECT_EQ(Picture("Card/1").At(3, 1), (Bitmap::Pixel{255, 0, 0, 0}))
        << "clear pixels take their neighbour's colour";
    EXPECT_EQ(Picture("Card/2").At(5, 1), kBlue);
    // Scale 2 turns 8x4 into 16x8, so this is the last pixel. It comes from the row's rectangle,
    // which shows that the slot is filled through an inserted template too.
    EXPECT_EQ(Picture("Big/2").At(15, 7), kRed);
    EXPECT_FALSE(fs::exists(Output("package/resources/Big/1.png")));
}

TEST_F(PackTest, GathersAnAtlasFromSeveralFiles) {
    // Two files naming the same atlas share one page: one sprite from here and five from the
    // repeat in b.svg make the six expected below. The two-number border is written out as four, 3
    // 2 becoming 3 2 3 2.
    Source(
        "art/a.svg",
        R"(<svg atlas="UI"><picture name="A" width="40" height="9" border="3 2"><rect width="40" height="9" fill="red"/></picture></svg>)");
    Source(
        "art/b.svg",
        R"(<svg atlas="UI"><picture name="B{i}" each="1..5" width="30" height="30"><rect width="30" height="30" fill="blue"/></picture></svg>)");
    ASSERT_THAT(Bake().errors, ElementsAre());

    const json sprites = json::parse(ReadFile(Output("package/resources/UI.atlas.json")))["sprites"];
    ASSERT_EQ(sprites.size(), 6u);
    EXPECT_EQ(sprites["A"]["border"], json({3, 2, 3, 2}));
    const Bitmap page = Picture("UI");
    for (const auto& [name, sprite] : sprites.items()) {
        const int x = sprite["x"], y = sprite["y"], width = sprite["w"], height = sprite["h"];
        // These two pixels lie diagonally just outside the sprite's corners. They must repeat its
        // edge colour, so that smoothed sampling at the border does not pick up a neighbour or an
        // empty gap.
        EXPECT_EQ(page.At(x - 1, y - 1), name == "A" ? kRed : kBlue) << name;
        EXPECT_EQ(page.At(x + width, y + height), name == "A" ? kRed : kBlue) << name;
    }
}

TEST_F(PackTest, BakesOnlyWhatChangedAndRemovesWhatIsGone) {
    const auto library = [](std::string color) {
        return R"(<svg><rect id="a" width="2" height="2" fill=")" + color + R"("/></svg>)";
    };
    Source("art/_shared.svg", library("red"));
    Source("art/user.svg", R"(<svg width="2" height="2"><use href="#a"/></svg>)");
    Source("art/other.svg", R"(<svg width="2" height="2"/>)");
    // Three files give two baked pictures, because a file whose name starts with an underscore
    // just supplies definitions.
    EXPECT_EQ(Bake().baked, 2);
    EXPECT_EQ(Bake().written, 0);
    // The output folder is new but the cache is shared, so everything is taken from the cache.
    EXPECT_EQ(Bake("second checkout").baked, 0);

    // The text of user.svg stays the same here; only the definition it refers to changes. The bake
    // must follow that reference, or the picture would stay red.
    Source("art/_shared.svg", library("blue"));
    fs::remove(Assets() / "art/other.svg");
    // The one write is user.png. Deleting the stale other.png is not counted as a write.
    EXPECT_EQ(Bake().written, 1);
    EXPECT_EQ(Picture("user").At(0, 0), kBlue);
    EXPECT_FALSE(fs::exists(Output("package/resources/other.png")));
}

TEST_F(PackTest, NamesTheFileLineAndReasonOfAFault) {
    Source("resources/Common/SoundSettings.json", R"({"decryptKey": "1"})");
    const std::array<const char*, 3> faults[] = {
        {"art/a.svg", "<svg width='2' height='2'>\n<use href='#none'/></svg>",
         "a.svg:2: nothing that fits here has the id 'none'"},
        {"art/a.svg", "<svg width='2' height='2'>\n\n<g fill='{ink}'/></svg>", "a.svg:3: no parameter 'ink'"},
        {"art/a.svg", "<svg><picture name='../up' width='2' height='2'/></svg>", "a.svg:1: the name leaves"},
        {"art/a.svg", "<svg><picture name='x' each='1 2' width='2' height='2'/></svg>", "x.png is made by two sources"},
        {"templates/t.xml", "<a>\n<b></a>", "t.xml:2: "},
        {"master/m.json", "{\n,}", "line 2"},
        {"sound/s.xml", "<s><patch id='p'/><sound name='n'>\n<track patch='p'>c4:3 |</track></sound></s>",
         "s.xml:2: a bar line falls within bar 1"},
    };
    for (const auto& [file, text, message] : faults) {
        Source(file, text);
        EXPECT_THAT(Bake().errors, ElementsAre(HasSubstr(message)));
        // A faulty file left behind would add its error to the next case, where exactly one is
        // expected.
        fs::remove(Assets() / file);
    }
}

TEST_F(PackTest, RefusesMasterRowsThatBreakTheDataRules) {
    Source("master/class_master.json", R"({"rows": [{"class": 1}]})");
    Source("master/category_check_master.json", R"({"rows": [{"check_id": 1, "num": 0}]})");
    // The defaults fill the columns a row leaves out, so each row names just its id and the column
    // it breaks. Card 6 shows a rule across columns: its empty pack_ids make it a prize, and a
    // prize may not have the sell_point 10. The other cards without packs pass because they sell
    // for 0.
    Source("master/card_master.json", R"({"defaults": {"card_id": 0, "contents_id": 0, "view_id": 0,
      "special_card": 0, "collabo_card": 0, "rare": 1, "class": 1, "category": 0, "kind": 1, "possession": 1,
      "status_id": 0, "select_card_ids": "", "combo_status_id": 0, "sell_point": 0, "create_point": 0,
      "pack_ids": "", "summon_voice": "", "destruction_voice": ""}, "rows": [
      {"card_id": 1, "status_id": 7}, {"card_id": 2, "rare": 5}, {"card_id": 3, "destruction_voice": "roar"},
      {"card_id": 4, "contents_id": 4}, {"card_id": 5, "select_card_ids": [1]}, {"card_id": 6, "sell_point": 10},
      {"card_id": 7, "pack_ids": [11]}]})");
    EXPECT_THAT(
        Bake().errors,
        testing::UnorderedElementsAre(
            HasSubstr("card_master 1 status_id: names the missing character 7"),
            HasSubstr("card_master 2 rare: has 5, which is not one of 1 2 3 4"),
            HasSubstr("card_master 3 destruction_voice: needs the missing cue roar in sevrina"),
            HasSubstr("card_master 4 contents_id: needs the missing picture Image/Card/4/Card.png"),
            HasSubstr("card_master 5 select_card_ids: lists 1 ids, not 2"),
            HasSubstr("card_master 6 pack_ids: has no box above 1, so the card is a prize, which must sell for 0"),
            HasSubstr("card_master 7 pack_ids: names the missing gacha 11"),
            HasSubstr("category_check_master 1 num: has 0, less than 1")));
}

TEST_F(PackTest, RefusesStepsAndRewardsOutOfOrderAndALadderWithoutItsFirstStep) {
    Source("master/class_master.json", R"({"rows": [{"class": 1}]})");
    Source("master/class_level_master.json", R"({"rows": [{"class": 1, "lv": 1, "total_exp": 0},
      {"class": 1, "lv": 3, "total_exp": 50}]})");
    // Rank 2 breaks the ladder by having no step 1, which is reported both on that row and for the
    // table as a whole. Rank 3 follows rank 2 but needs the same 100 points, and a step must need
    // more than the one before it.
    Source("master/rank_master.json", R"({"defaults": {"rank_id": 0, "down_rank_id": 0, "total_exp": 0},
      "rows": [{"rank_id": 2, "total_exp": 100}, {"rank_id": 3, "total_exp": 100}]})");
    Source("master/event_master.json", R"({"rows": [{"event_id": 1}, {"event_id": 2}]})");
    // Rewards are compared within their event. Reward 2 may ask for 1 win after the 3 of reward 1
    // because it belongs to event 2, whereas reward 3 falls back to event 1 by default and so goes
    // down from 3 to 2.
    Source("master/event_reward_master.json", R"({"defaults": {"reward_id": 0, "event_id": 1, "win_cnt": 0},
      "rows": [{"reward_id": 1, "win_cnt": 3}, {"reward_id": 2, "event_id": 2, "win_cnt": 1},
      {"reward_id": 3, "win_cnt": 2}]})");
    EXPECT_THAT(Bake().errors,
                testing::UnorderedElementsAre(
                    HasSubstr("class_level_master 1 lv: has 3, but there is no step 2"),
                    HasSubstr("rank_master 2 rank_id: has 2, but there is no step 1"),
                    HasSubstr("rank_master 3 rank_id: is reached at total_exp 100, not above the 100 of step 2"),
                    HasSubstr("rank_master lacks the row 1"),
                    HasSubstr("event_reward_master 3 win_cnt: has 2, but an earlier reward of the event needs 3")));
}

TEST_F(PackTest, RefusesSupportsThatCanNeverTakeEffect) {
    Source("master/class_master.json", R"({"rows": [{"class": 1}]})");
    // Support 1 is the defaults alone and must pass, so every error comes from a column a row
    // overrides. Supports 6 and 7 are accepted in this table and become errors through the cards
    // that play them. Supports 5 and 7 share target2 3, but only effect kind 7 is refused there.
    Source("master/support_master.json", R"({"defaults": {"support_id": 0, "target1": 1, "target2": 1,
      "target3": 1, "target_range_myself": 1, "target_category": 255, "target_character_id": 0,
      "use_field_check_id": 0, "multiply_field_check_id": 0, "enable_turn": -1, "repeat_damage_cnt": 0,
      "attack_range_cnt": -1, "summon_card_ids": "", "evolution_card_id": 0, "hand_summon_card_id": 0,
      "deck_summon_card_id": 0, "use_support_id_to_summoned_unit": 0, "collect_add_support": 0,
      "collect_end_add_support": 0, "copy_equipment_from_field": 0, "copy_equipment_args": "",
      "cannot_copy_equipment_use_support_id": 0, "transform_card_id": 0, "support_effect_kind": 0,
      "second_target_support_id": 0, "support_end_add_support_id": 0, "trick_support_id": 0,
      "append_card_effects_id": 0, "charging_support_id": 0, "status_check_append_id": 0}, "rows": [
      {"support_id": 1}, {"support_id": 2, "target_range_myself": 0}, {"support_id": 3, "attack_range_cnt": 0},
      {"support_id": 4, "copy_equipment_from_field": 1, "copy_equipment_args": "rare:3,num:3"},
      {"support_id": 5, "target2": 3, "support_effect_kind": 7}, {"support_id": 6, "target1": 0},
      {"support_id": 7, "target2": 3, "support_effect_kind": 1}]})");
    // With kind 2 the status_id names a support, where kind 1 makes it name a character. Card 1
    // plays the valid support 1 and shows that the check does not refuse every card.
    Source("master/card_master.json", R"({"defaults": {"card_id": 0, "contents_id": 0, "view_id": 0,
      "special_card": 0, "collabo_card": 0, "rare": 1, "class": 1, "category": 0, "kind": 2, "possession": 1,
      "status_id": 0, "select_card_ids": "", "combo_status_id": 0, "sell_point": 0, "create_point": 0,
      "pack_ids": "", "summon_voice": "", "destruction_voice": ""}, "rows": [
      {"card_id": 1, "status_id": 1}, {"card_id": 6, "status_id": 6}, {"card_id": 7, "status_id": 7}]})");
    EXPECT_THAT(
        Bake().errors,
        testing::UnorderedElementsAre(
            HasSubstr("support_master 2 target3: aims at the chosen slot alone but leaves that slot out"),
            HasSubstr("support_master 3 attack_range_cnt: has 0, but a range for good has -1"),
            HasSubstr("support_master 4 copy_equipment_args: copies 3 pieces of equipment, not 1 or 2"),
            HasSubstr("support_master 5 support_effect_kind: plays the effect kind 7 on hand cards"),
            HasSubstr("card_master 6 status_id: plays the support 6, which aims at no side"),
            HasSubstr("card_master 7 status_id: plays the support 7, whose target2 3 a card cannot be played on")));
}

// The game cuts a card's text after every 16th character since the last line break; the baked text has a break where
// the line ends well, and none after a full line, which would leave an empty one.
TEST_F(PackTest, BreaksCardTextsWhereTheirSixteenColumnLinesEndWell) {
    // The pack's breaks are plain line breaks, so that they can be told from the author's "#n".
    const std::pair<std::string, std::string> cases[] = {
        {"【進化】『熱愛のミルフィ』になる。", "【進化】『熱愛のミルフィ』\nになる。"},
        {"【コンボ】【デビュー】自身のソウル+2。", "【コンボ】【デビュー】自身の\nソウル+2。"},
        {"場にいる間、他の味方すべてのソウル+1。", "場にいる間、他の味方すべての\nソウル+1。"},
        {"【2回攻撃】#n装備したとき、相手のランダムなユニット1体に2ダメージ。",
         "【2回攻撃】#n装備したとき、相手のランダムな\nユニット1体に2ダメージ。"},
        {"自分のターン終了時、自身のソウル+1。", "自分のターン終了時、自身のソウル+1。"},
        {"自分のターン終了時、自身のソウル#n+1。", "自分のターン終了時、自身のソウル+1。"},
        {"ソウル+1。\n【スレイヤー】", "ソウル+1。#n【スレイヤー】"},
        {"【アタリ】相手すべてに3ダメージ。", "【アタリ】相手すべてに3\nダメージ。"},
        {"【トラップ】相手の場所1つにしかける。", "【トラップ】相手の場所\n1つにしかける。"},
        {"【チョイス】『天翔のジークリット』か『不動のジークリット』として場に出る。",
         "【チョイス】『天翔の\nジークリット』か『不動の\nジークリット』として場に出る。"},
    };
    // The first case has 17 characters, so a cut after 16 would leave the full stop alone; the
    // break goes after the 13th instead. In the fifth, the cut falls right after ソウル, the 16th
    // character, so nothing is added, and in the sixth the author's "#n" at that same place is
    // dropped. An author's plain line break, as in the seventh, turns into "#n".
    json rows = json::array();
    for (size_t i = 0; i < std::size(cases); ++i) rows.push_back({{"card_id", i + 1}, {"comment", cases[i].first}});
    // The same rows go into a table split into a folder of files and into a single-file table,
    // since both forms must get the breaks.
    Source("master/card_master/1.json", json{{"rows", rows}}.dump());
    Source("master/tutorial_card_master.json", json{{"rows", rows}}.dump());
    // This text is the second card case, which does get a break there. Here it must come out
    // unchanged, because the column rule is for card texts.
    Source("master/mission_master.json", R"({"rows": [{"comment": "【コンボ】【デビュー】自身のソウル+2。"}]})");
    // The returned errors are dropped: the rows carry just an id and a text, and what the data
    // checks say about that does not matter here.
    Bake();

    for (const char* table : {"card_master/1.json", "tutorial_card_master.json"}) {
        const json baked = json::parse(ReadFile(Output(fs::path("server/master") / table)))["rows"];
        for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(baked[i]["comment"], cases[i].second) << table;
    }
    EXPECT_EQ(json::parse(ReadFile(Output("server/master/mission_master.json")))["rows"][0]["comment"],
              "【コンボ】【デビュー】自身のソウル+2。");
}

TEST_F(PackTest, AnUpdateReplacesThePackagedPictureInItsBundleOnly) {
    Source("art/Mat/a.svg", R"(<svg width="2" height="2"><rect width="2" height="2" fill="red"/></svg>)");
    Source("updates/Mat/a.svg", R"(<svg width="2" height="2"><rect width="2" height="2" fill="blue"/></svg>)");
    Source("bundles.json", R"([{"name": "Image/Mat", "resources": ["Mat/"], "dependencies": ["UI/A", "UI/B"]}])");
    ASSERT_THAT(Bake().errors, ElementsAre());

    // The manifest lowercases names, turns slashes into underscores and joins the dependencies
    // with colons. The bundle's file is named by its uuid, so it can be found through the manifest
    // entry alone.
    const json entry = json::parse(ReadFile(Output("server/bundles/Manifest.json"))).front();
    EXPECT_EQ(entry["name"], "image_mat");
    EXPECT_EQ(entry["dependencies"], "ui_a:ui_b");
    const fs::path file = Output("server/bundles") / entry["uuid"].get<std::string>();
    EXPECT_EQ(Bitmap::FromPng(BundleFile::Open(file).value().Read("Assets/Resources/Mat/a.png").value()).At(0, 0),
              kBlue);
    // The package keeps the red picture from art while the bundle holds the blue one, so an update
    // must not leak back into the package.
    EXPECT_EQ(Picture("Mat/a").At(0, 0), kRed);

    // One byte less than the manifest's size is enough for opening to fail and give nothing.
    fs::resize_file(file, entry["filesize"].get<size_t>() - 1);
    EXPECT_FALSE(BundleFile::Open(file)) << "a bundle that is cut short";
}

TEST_F(PackTest, ABankOpensWithItsKeyOnly) {
    Source("resources/Common/SoundSettings.json", R"({"decryptKey": "123"})");
    Source("sound/s.xml", R"(<s><patch id="p"><osc/></patch>
      <sound name="tune" tempo="120" loop="2" chords="C G"><track patch="p" bars="1-2">1 2</track></sound></s>)");
    ASSERT_THAT(Bake().errors, ElementsAre());

    const fs::path file = Output("package/streaming/InitialSound/tune.acb");
    const auto cue = SoundBank::Open(file, "123").value().Find("1");
    // At tempo 120 a beat lasts half a second, so two seconds are four beats: the loop starts at
    // bar 2 and repeats just that bar of the two.
    EXPECT_EQ(cue->frames - cue->loopStart.value(), 2 * kSampleRate);
    // Every Ogg page begins with "OggS", so finding it would mean that the audio lies in the bank
    // unencrypted.
    EXPECT_THAT(ReadFile(file), testing::Not(HasSubstr("OggS")));
    // The whole chain is wrapped, so the test leaves open whether opening the bank or finding the
    // cue is what fails with a wrong key.
    EXPECT_ANY_THROW(SoundBank::Open(file, "124").value().Find("1"));
}

}  // namespace
}  // namespace veltrune::pack
