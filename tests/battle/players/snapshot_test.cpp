/*
 * Saves a battle in progress, starts the client again and compares what is read back with what was
 * there before. Save gathers both players, two board slots and the battle manager into one
 * snapshot and has it stored. RecordOf turns a player into Json, so whole states compare by value.
 * Further tests cover online battles, damaged files, a save that stops halfway and the battle
 * statistics stored beside the snapshot.
 */
#include <filesystem>
#include <system_error>

#include "battle/model/field.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/model/snapshot/player_data_snapshot.h"
#include "battle/model/snapshot/snapshot_savers.h"
#include "battle/model/snapshot/staged_files.h"
#include "data/time_utils.h"
#include "engine/crypto/crypto.h"
#include "framework/game_hooks.h"
#include "net/file_utils.h"
#include "online/versus_manager.h"
#include "player_fixture.h"

namespace veltrune {
namespace {

class SnapshotTest : public PlayerFixture {
protected:
    static constexpr char kSceneFile[] = "dNEPsGxWqju364Cc6NJu7KaMTawKQB3m.dat";
    static constexpr char kMyPlayerFile[] = "cyZWVinqgdCsqcyQjqLM6uQDyBGk7Dar.dat";

    static BattleSnapshotManager& Snapshots() { return BattleSnapshotManager::Instance(); }
    static BattleTotalityManager& Totality() { return BattleTotalityManager::Instance(); }

    // Deleting the manager first drops what an earlier save left in memory. Writing the scene file
    // anew undoes the damage a previous round of DamagedFilesMeanNoSnapshot did to it.
    static void Save() {
        SaveEncryptedText(kSceneFile, "{}");
        BattleSnapshotManager::DelInstance();
        for (const PlayerCamp camp : {PlayerCamp::kMy, PlayerCamp::kEnemy}) Snapshots().SetSnapshot(camp);
        // Slot 0 is given twice, while the restart test expects two controller records, so a
        // repeated slot must not add a third.
        for (const int slot : {0, 8, 0}) Snapshots().SetSnapshot(*Field::GetFieldControllerFromFieldIndex(slot));
        Snapshots().SetSnapshot(BattleManager::Instance());
        Snapshots().SaveSnapshot();
    }

    static Json RecordOf(const PlayerData& player) {
        PlayerDataSnapshot record;
        player.MakeToSnapshot(record);
        return record;
    }
};

TEST_F(SnapshotTest, PlayersComeBackAfterARestart) {
    PlayAgainst(BattleManager::EnemyType::kNPC);
    Seat(Me(), {3, 1, 2}, {kTrap, 4, 5}, kGeshSkin);
    Seat(Enemy(), {6}, {1}, kBrumSkin);
    const SupportMasterValue::Ptr rerolled = Blessing()->Clone();
    rerolled->_soul = 5;
    Me().GetDeckList()[1].AddSupport(rerolled);
    Me().GetHand(1)->AddSupport(rerolled, 3, false);
    Me().GetHand(2)->SetToTrashCount(2);
    Me().GetHandSupportCollection().Add(kBlessing, 3);
    Me().GetSupportCollection().Add(kBlessing, 2, true);
    Me().GetTrash().Add(kRevenant, 1);
    // Playing hand card 0 moves the others up, so the card that got the rerolled support at index
    // 1 is the one checked at index 0 after the restart.
    Me().UseCard(Me().GetHand(0));
    for (const uint32_t id : {9, 2, 9}) Me().CountPlayedCard(id);
    Me().GetRoulette().Turn(11);
    Me().AddEvolutionCount();
    Enemy().GetCharging().Charge(3);
    Totality().AddGivenDamage(7, true);
    Save();
    const Json mine = RecordOf(Me());
    const Json theirs = RecordOf(Enemy());
    const std::string statistics = Totality().Serialize();
    const RandomState random = Random::Shared().State();
    const int64_t savedAt = TimeUtils::NowUnixTime();

    StartClient();
    ASSERT_TRUE(Snapshots().IsExistsSnapshot());
    Me().InitFromSnapshot(kGeshSkin, 0, "", 0, 0);
    Enemy().InitFromSnapshot(kBrumSkin, 0, "", 0, 0);
    Totality().LoadFile();
    // Seeding moves the shared generator away from the saved state, so the last comparison holds
    // only if Load brings that state back.
    Random::Shared().Seed(5);
    RandomStateSnapshotFile::Load();

    EXPECT_EQ(RecordOf(Me()), mine);
    EXPECT_EQ(RecordOf(Enemy()), theirs);
    EXPECT_EQ(Me().GetHand(0)->GetStatusSoul(), 9);
    EXPECT_EQ(Me().GetDeckList()[1].GetAddSupports().at(0)->_soul, 5);
    EXPECT_EQ(Me().GetTrash().GetTotalUnitSoul().total, 5);
    EXPECT_EQ(DumpJson(Me().GetPlayedCardRequestParam()), R"({"9":"2","2":"1"})");
    EXPECT_TRUE(Me().GetRoulette().IsPremiumMode());
    EXPECT_EQ(Enemy().GetCharging().ChargedCount(), 3);
    EXPECT_EQ(Snapshots().GetFieldControllerSnapshot().size(), 2u);
    EXPECT_EQ(Snapshots().GetBattleManagerSnapshot()->_difficult, SingleDifficult::kHard);
    EXPECT_NEAR(Snapshots().GetInterruptTime(), savedAt, 2);
    EXPECT_EQ(Totality().Serialize(), statistics);
    EXPECT_EQ(Random::Shared().State(), random);
}

TEST_F(SnapshotTest, AnOnlineBattleNeedsItsRoomAndDeletionLeavesOnlyTheTime) {
    PlayAgainst(BattleManager::EnemyType::kUser);
    Save();
    EXPECT_FALSE(Snapshots().IsExistsSnapshot());
    // Nothing saves again after these setters, so their values have to reach storage by themselves
    // to be there after StartClient.
    Snapshots().SetRoomId("room");
    Snapshots().SetThinkTime(12.5f);
    // This id is above 2147483647, the largest signed 32-bit number, and would turn negative if it
    // were kept as one.
    Snapshots().SetWatchingOwnId(4000000000);
    StartClient();
    EXPECT_TRUE(Snapshots().IsExistsSnapshot());
    EXPECT_TRUE(Snapshots().IsWatcher());
    EXPECT_EQ(Snapshots().GetThinkTime(), 12.5f);

    Hooks().deleteBattleSnapshot();
    EXPECT_FALSE(Snapshots().IsExistsSnapshot());
    EXPECT_FALSE(Snapshots().IsWatcher());
    EXPECT_EQ(Snapshots().GetRoomId(), "");
    EXPECT_EQ(Snapshots().GetMyPlayerDataSnapshot(), nullptr);
    EXPECT_NE(Snapshots().GetInterruptTime(), 0);
}

TEST_F(SnapshotTest, DamagedFilesMeanNoSnapshot) {
    // The damages are bytes stored without encryption, JSON cut off in the middle, a string where
    // a list of ids belongs, and a number far too large for an id.
    const std::vector<std::function<void(const std::string&)>> damages = {
        [](const std::string& file) { FileUtils::Save(file, "#?", FileUtils::FileType::kData); },
        [](const std::string& file) { SaveEncryptedText(file, "{\"_myCa"); },
        [](const std::string& file) { SaveEncryptedText(file, R"({"_myCardIds": "x"})"); },
        [](const std::string& file) { SaveEncryptedText(file, R"({"_myCardIds": [1, 2.5e30]})"); },
    };
    for (const auto& damage : damages) {
        // The combo makes the statistics differ from their empty form, so the zeros expected below
        // show that LoadFile cleared them.
        Totality().AddComboCount();
        Save();
        ASSERT_TRUE(Snapshots().IsExistsSnapshot());
        for (const char* file :
             {kSceneFile, BattleTotalityManager::kSaveFileName, RandomStateSnapshotFile::kFileName}) {
            damage(file);
        }
        BattleSnapshotManager::DelInstance();
        Totality().LoadFile();
        RandomStateSnapshotFile::Load();
        EXPECT_FALSE(Snapshots().IsExistsSnapshot());
        EXPECT_EQ(Totality().Serialize(), "null::null::null::0::0::0");
    }
}

TEST_F(SnapshotTest, ASaveCutShortLeavesTheOneBeforeAndOneCutWhileItIsPutInPlaceIsFinished) {
    constexpr auto kData = FileUtils::FileType::kData;
    const std::string staged = std::string(kMyPlayerFile) + StagedFiles::kStagedSuffix;
    PlayAgainst(BattleManager::EnemyType::kNPC);
    Save();
    const Json before = RecordOf(Me());
    // The list of the save's files cannot be written, so the second save stops when all its files are written.
    const std::string list = FileUtils::GetFilePath(StagedFiles::kCommitList, kData);
    std::filesystem::create_directory(list);
    Me().AddEvolutionCount();
    EXPECT_THROW(Save(), std::system_error);
    std::filesystem::remove(list);
    const Json after = RecordOf(Me());
    ASSERT_NE(after, before);

    StartClient();
    ASSERT_TRUE(Snapshots().IsExistsSnapshot());
    EXPECT_EQ(Json(*Snapshots().GetMyPlayerDataSnapshot()), before);
    EXPECT_FALSE(FileUtils::IsFileExists(staged, kData));

    // The game ends while a save is written, and then while a whole one is put in place.
    for (const bool isWhole : {false, true}) {
        // The round without a list has to come first: it leaves the old record in place, while the
        // round with a list replaces it for good.
        SaveEncryptedText(staged, DumpJson(after));
        if (isWhole) {
            // The list has a line with the file's name and the SHA-256 of its stored bytes, so the
            // hash is taken from the staged file as read back, not from the JSON text.
            const std::string content = FileUtils::LoadToBytes(staged, kData).value();
            FileUtils::Save(StagedFiles::kCommitList,
                            fmt::format("{} {}\n", kMyPlayerFile, crypto::Hex(crypto::Sha256Of(content))), kData);
        }
        StartClient();
        ASSERT_TRUE(Snapshots().IsExistsSnapshot());
        EXPECT_EQ(Json(*Snapshots().GetMyPlayerDataSnapshot()), isWhole ? after : before);
        EXPECT_FALSE(FileUtils::IsFileExists(staged, kData));
        EXPECT_FALSE(FileUtils::IsFileExists(StagedFiles::kCommitList, kData));
    }
}

TEST_F(SnapshotTest, StatisticsCountTheLocalPlayersCardsUpToADeck) {
    Seat(Me(), {}, {3, 5, kStrike});
    Seat(Enemy(), {}, {kSword});
    const auto unit = Me().GetHand(0);
    while (Me().GetHandCount() > 0) Me().UseCard(Me().GetHand(0));
    Enemy().UseCard(Enemy().GetHand(0));
    Totality().AddGivenDamage(7, true);
    Totality().AddComboCount();
    // Damage given while watcher data is set is not counted, so the total stays 7 and does not
    // become 8.
    VersusManager::Instance().MakeWathcerData(1);
    Totality().AddGivenDamage(1, true);
    VersusManager::Instance().ResetWatcher();

    // The parts are joined by "::". The first ends in 3:1,5:1, one play each of units 3 and 5, the
    // second covers kStrike, and the last three are damage 7, one kill and one combo. The enemy's
    // kSword is not counted.
    EXPECT_EQ(Totality().Serialize(), "2_1:2_1:2_1:2_3:1,5:1::1_3:1_255:1::null::7::1::1");
    EXPECT_EQ(DumpJson(Totality().MakeRequestParam()),
              R"({"unit":"2_1:2_1:2_1:2_3:1,5:1","support":"1_3:1_255:1","damage":7,"kill":1,"combo":1})");

    // Three cards are counted already, so 27 more make 30 and the report is still full. With the
    // 31st the card lists are left out and damage, kill and combo read 0.
    for (int i = 0; i < 27; ++i) Totality().AddUseCard(unit);
    EXPECT_TRUE(Totality().MakeRequestParam().contains("unit"));
    Totality().AddUseCard(unit);
    EXPECT_EQ(DumpJson(Totality().MakeRequestParam()), R"({"damage":0,"kill":0,"combo":0})");
}

}  // namespace
}  // namespace veltrune
