/*
 * Carries an interrupted battle between memory and the files it is resumed from. The constructor
 * has StagedFiles put the last save in place and then loads the record files. The SetSnapshot
 * overloads change only the records in memory, and Save stages them with the send count, the
 * statistics and the random state, then commits them together. A few single numbers have files of
 * their own that are written directly, while the room id and the interrupt time are kept in
 * Preferences. DeleteSnapshot undoes a save, taking the battle manager's record first.
 */
#include "battle/model/snapshot/battle_snapshot_manager.h"

#include <array>

#include "battle/ai/enemy_manager.h"
#include "battle/events/field_event_manager.h"
#include "battle/model/battle_manager.h"
#include "battle/model/field_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/model/snapshot/battle_totality_manager.h"
#include "battle/model/snapshot/player_data_snapshot.h"
#include "battle/model/snapshot/snapshot_savers.h"
#include "battle/model/snapshot/staged_files.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/ui/log/battle_log_value.h"
#include "data/time_utils.h"
#include "engine/storage/preferences.h"
#include "net/crypto.h"
#include "net/file_utils.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

constexpr auto kData = FileUtils::FileType::kData;

// These names are how a value already on the device is found again, so a changed one leaves the
// old value unread and undeleted.
constexpr char kThinkTime[] = "KXfziNzgd2Qt5nuDqZsvSyhgeUNGwyVS.dat";
constexpr char kHandChangeTime[] = "yuQpGSmvK5kVdbtgSZaqcE7T3mTJDBCq.dat";
constexpr char kWatchingOwnId[] = "i5qoreQZ1hSmGwE2JrGO5thHRBgXTTfH.dat";
constexpr char kSendMethodCount[] = "ikAN6Fm96w5tEzZmkqqWFh2YT8kWY7cv.dat";
// This one and the next are Preferences keys, not file names, so DeleteSnapshot's file removal
// does not touch them.
constexpr char kRoomIdKey[] = "2w7cy3s3j60c71vg88584hen559kqe0puh7j382of827t8920m8zkjgx6de2xil9";
constexpr char kInterruptTimeKey[] = "un88gm500d7307ld13ogc6522573x4406c0ff0ul60uxo3c3ws48rg6enmucya9t";

/// A side file that cannot be written costs only its figure at a resume; the save proper tells the player.
template <class Number>
void SaveNumber(const char* fileName, Number number) {
    try {
        FileUtils::Save(fileName, fmt::format("{}", number), kData);
    } catch (const std::system_error& error) {
        Log::Warning("{} cannot be written: {}", fileName, error.what());
    }
}

// A missing file is passed on as empty text, so the caller sees the same empty result for no file
// and for text that is not a number, and picks its own default.
template <class Number>
std::optional<Number> LoadNumber(const char* fileName) {
    return TryParse<Number>(FileUtils::Load(fileName, kData).value_or(""));
}

}  // namespace

// One saver for each record, with the file it is kept in. A list saver holds many records in one
// file, the others a single record.
struct BattleSnapshotManager::Savers {
    SnapshotSaveGeneric<BattleManagerSnapshot> battleManager{"fVM7Yu75v35T9CwJyvQdNKXhjrCn2tnv.dat"};
    SnapshotSaveGeneric<BattleSceneManagerSnapshot> scene{"dNEPsGxWqju364Cc6NJu7KaMTawKQB3m.dat"};
    SnapshotSaveGeneric<PlayerDataSnapshot> myPlayer{"cyZWVinqgdCsqcyQjqLM6uQDyBGk7Dar.dat"};
    SnapshotSaveGeneric<PlayerDataSnapshot> enemyPlayer{"3TiSXk9SFRgLQwN8XKzcy4VB2xBNeta7.dat"};
    SnapshotListSaveGeneric<FieldControllerSnapshot> slots{"ftHZ7JYAJcm3Bun5jKRsCKzK7guDX7Ha.dat"};
    SnapshotListSaveGeneric<BattleLogValueSnapshot> log{"z2TY6vFuAY3sSyh2KDJbHv2REjNBYSvJ.dat"};

    // Loading, saving, the checks and the deletion all loop over this list, so a new saver takes
    // part in none of them until it is added here and the array size is raised.
    std::array<SnapshotSaveGenericBase*, 6> All() {
        return {&battleManager, &scene, &myPlayer, &enemyPlayer, &slots, &log};
    }

    /// Every file that a save writes.
    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (SnapshotSaveGenericBase* saver : All()) names.push_back(saver->GetFileName());
        // These three have no saver but are staged with the records, which makes nine names in
        // all. The think time, hand change time and watching id are absent because they are
        // written outside the staged save.
        for (const char* name :
             {kSendMethodCount, BattleTotalityManager::kSaveFileName, RandomStateSnapshotFile::kFileName})
            names.emplace_back(name);
        return names;
    }
};

BattleSnapshotManager::BattleSnapshotManager() : _savers(std::make_unique<Savers>()) {
    try {
        // Has to come before the loading below, which would otherwise read files that the recovery
        // is about to replace.
        StagedFiles::Recover(_savers->FileNames());
    } catch (const std::system_error& error) {
        // Some files would be of the last save and some of the one before, which would rebuild a board that never was.
        Log::Warning("The last battle save cannot be put in place, so there is no battle to resume: {}", error.what());
        // Returning here leaves every saver without its file loaded, and the flag lets a caller
        // tell this case from a device that simply has no save.
        _isUnrecovered = true;
        return;
    }
    for (SnapshotSaveGenericBase* saver : _savers->All()) saver->LoadFile();
}

// Defined here and not in the header, because unique_ptr can destroy Savers only where the struct
// is complete.
BattleSnapshotManager::~BattleSnapshotManager() = default;

const BattleManagerSnapshot* BattleSnapshotManager::GetBattleManagerSnapshot() const {
    return _savers->battleManager.GetSnapshot();
}

const BattleSceneManagerSnapshot* BattleSnapshotManager::GetBattleSceneManagerSnapshot() const {
    return _savers->scene.GetSnapshot();
}

const PlayerDataSnapshot* BattleSnapshotManager::GetMyPlayerDataSnapshot() const {
    return _savers->myPlayer.GetSnapshot();
}

const PlayerDataSnapshot* BattleSnapshotManager::GetEnemyPlayerDataSnapshot() const {
    return _savers->enemyPlayer.GetSnapshot();
}

const std::vector<FieldControllerSnapshot>& BattleSnapshotManager::GetFieldControllerSnapshot() const {
    return _savers->slots.GetSnapshot();
}

const std::vector<BattleLogValueSnapshot>& BattleSnapshotManager::GetBattleLogSnapshot() const {
    return _savers->log.GetSnapshot();
}

int BattleSnapshotManager::GetBattleLogSnapshotCount() const { return _savers->log.GetSnapshotCount(); }

void BattleSnapshotManager::SetSnapshot(const BattleManager& battleManager, bool mayEvolve) {
    // The saver hands back the stored record, so that the two values which do not come from the
    // battle manager can be filled in after the capture.
    BattleManagerSnapshot& record = _savers->battleManager.SetSnapshot(battleManager);
    record._myEvolutionFlg = mayEvolve;
    record._stackEquipments = FieldEventManager::Instance().StackEquipments().GetCardIds();
}

void BattleSnapshotManager::SetSnapshot(const BattleSceneManager& scene) { _savers->scene.SetSnapshot(scene); }

void BattleSnapshotManager::SetSnapshot(PlayerCamp camp) {
    (camp == PlayerCamp::kMy ? _savers->myPlayer : _savers->enemyPlayer).SetSnapshot(*PlayerData::GetPlayerData(camp));
}

void BattleSnapshotManager::SetSnapshot(const FieldController& slot) {
    // A slot is known by camp and index together. Index 2 of one camp and index 2 of the other
    // stay two records, while a second capture of the same slot takes the place of the first.
    _savers->slots.SetSnapshot(slot, [](const FieldControllerSnapshot& exist, const FieldControllerSnapshot& add) {
        return exist._playerCamp == add._playerCamp && exist._fieldIndex == add._fieldIndex;
    });
}

void BattleSnapshotManager::SetSnapshot(const BattleLogValue& logEntry) { _savers->log.SetSnapshot(logEntry); }

// Needs every record, the scene's included, so there is nothing to resume until
// SaveSnapshotFirstTime has run once. A battle against another player also needs its room id,
// which one against an NPC does not have to have.
bool BattleSnapshotManager::IsExistsSnapshot() const {
    return std::ranges::all_of(_savers->All(), &SnapshotSaveGenericBase::HasSoundFile) &&
           (IsNpc() || !GetRoomId().empty());
}

bool BattleSnapshotManager::IsDamaged() const {
    return std::ranges::any_of(_savers->All(), &SnapshotSaveGenericBase::IsDamaged);
}

bool BattleSnapshotManager::IsNpc() const {
    const BattleManagerSnapshot* record = GetBattleManagerSnapshot();
    // The type is stored as a plain number, so renumbering EnemyType would change what existing
    // saves mean. Without a record the answer is false.
    return record && record->_enemyType == static_cast<int>(BattleManager::EnemyType::kNPC);
}

// A missing or unreadable id counts as 0, which means not watching.
bool BattleSnapshotManager::IsWatcher() const { return TryGetWatchingOwnId().value_or(0) != 0; }

void BattleSnapshotManager::SaveSnapshot() { Save(false); }

void BattleSnapshotManager::SaveSnapshotFirstTime() { Save(true); }

// Records that were not captured again since the last save are written as they stand in memory. An
// exception from the staging or the commit passes through to the caller.
void BattleSnapshotManager::Save(bool withScene) {
    // A save put in place only in part, by a disk that refused a rename, is finished first.
    StagedFiles::Recover(_savers->FileNames());
    SetInterruptTime();
    StagedFiles save;
    for (SnapshotSaveGenericBase* saver : _savers->All()) {
        // The address picks out the scene's saver: an ordinary save writes five of the six record
        // files and leaves the scene's file from the first save in use.
        if (withScene || saver != &_savers->scene) saver->SaveFile(save);
    }
    const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
    // Without a current scene, or while it disallows snapshots, the count is left out of this
    // save, but the records are still written.
    if (scene && !scene->SnapshotDisallow()) {
        save.Write(kSendMethodCount, fmt::format("{}", VersusManager::Instance().GetSendMethodCnt()));
    }
    BattleTotalityManager::Instance().SaveFile(save);
    RandomStateSnapshotFile::Save(save);
    // Until this call the new contents are only staged, so everything that belongs to the save has
    // to be written above it.
    save.Commit();
}

bool BattleSnapshotManager::DeleteSnapshot() {
    // Memory is emptied first and stays empty even when the files cannot be removed and the result
    // is false.
    for (SnapshotSaveGenericBase* saver : _savers->All()) saver->Clear();
    Preferences::DeleteKey(kRoomIdKey);
    // What an unfinished save left goes too, and a whole one is not put in place afterwards.
    StagedFiles::Discard(_savers->FileNames());
    try {
        // A save is a battle to resume only with every record, so once the first is gone, none is offered again,
        // whatever of the rest stays behind.
        FileUtils::Remove(_savers->battleManager.GetFileName(), kData);
    } catch (const std::system_error& error) {
        Log::Warning("The battle save stays on the device: {}", error.what());
        return false;
    }
    // Reached only once the battle manager's file is gone; the loop names that file again, and the
    // outcome of these deletions is not checked.
    for (SnapshotSaveGenericBase* saver : _savers->All()) FileUtils::DeleteFile(saver->GetFileName(), kData);
    DeleteThinkTime();
    DeleteHandChangeTime();
    DeleteWatchingOwnId();
    DeleteSendMethodCount();
    RandomStateSnapshotFile::Delete();
    BattleTotalityManager::RemoveFile();
    EnemyManager::DeleteAIFile();
    return true;
}

// Saved at once and apart from the staged files, so the id is stored even if no battle save
// follows.
void BattleSnapshotManager::SetRoomId(const std::string& roomId) {
    Preferences::SetString(kRoomIdKey, roomId);
    Preferences::Save();
}

std::string BattleSnapshotManager::GetRoomId() { return Preferences::GetString(kRoomIdKey); }

void BattleSnapshotManager::SetInterruptTime() {
    // As text, since the server needs the exact second and the store has no 64-bit numbers.
    Preferences::SetString(kInterruptTimeKey, std::to_string(TimeUtils::NowUnixTime()));
    Preferences::Save();
}

// Text that is not a whole number gives 0, the same as no time at all.
int64_t BattleSnapshotManager::GetInterruptTime() {
    return TryParse<int64_t>(Preferences::GetString(kInterruptTimeKey)).value_or(0);
}

void BattleSnapshotManager::SetThinkTime(float time) { SaveNumber(kThinkTime, time); }
float BattleSnapshotManager::GetThinkTime() { return LoadNumber<float>(kThinkTime).value_or(0); }
void BattleSnapshotManager::DeleteThinkTime() { FileUtils::DeleteFile(kThinkTime, kData); }

void BattleSnapshotManager::SetHandChangeTime(int time) { SaveNumber(kHandChangeTime, time); }
// Stays optional, unlike the think time, so that a stored 0 can be told from no stored time.
std::optional<int> BattleSnapshotManager::TryGetHandChangeTime() { return LoadNumber<int>(kHandChangeTime); }
void BattleSnapshotManager::DeleteHandChangeTime() { FileUtils::DeleteFile(kHandChangeTime, kData); }

void BattleSnapshotManager::SetWatchingOwnId(uint32_t id) { SaveNumber(kWatchingOwnId, id); }
std::optional<uint32_t> BattleSnapshotManager::TryGetWatchingOwnId() { return LoadNumber<uint32_t>(kWatchingOwnId); }
void BattleSnapshotManager::DeleteWatchingOwnId() { FileUtils::DeleteFile(kWatchingOwnId, kData); }

// Writes the same file as a full save does, which lets the count be brought up to date between
// saves without writing the records.
void BattleSnapshotManager::SaveSendMethodCount() {
    SaveNumber(kSendMethodCount, VersusManager::Instance().GetSendMethodCnt());
}

// Without a readable count, the one VersusManager already has is kept.
void BattleSnapshotManager::LoadSendMethodCount() {
    if (const auto count = LoadNumber<int>(kSendMethodCount)) VersusManager::Instance().SetSendMethodCnt(*count);
}

void BattleSnapshotManager::DeleteSendMethodCount() { FileUtils::DeleteFile(kSendMethodCount, kData); }

// Takes the shared generator's state at the moment of the save, so it matches the records only if
// nothing is drawn between their capture and this call.
void RandomStateSnapshotFile::Save(StagedFiles& save) {
    save.Write(kFileName, AESCrypto::EncryptAes(RandomStateToText(Random::Shared().State())));
}

void RandomStateSnapshotFile::Load() {
    const std::string cipher = FileUtils::LoadToBytes(kFileName, kData).value_or("");
    if (cipher.empty()) return;
    try {
        // The decrypted text may have NUL bytes after the JSON, so it is cut at the first one.
        // With none, find gives npos and substr keeps the whole text.
        const std::string padded = AESCrypto::DecryptAes(cipher);
        // SetState runs last, after decrypting, parsing and conversion have all succeeded, so an
        // exception from any of them leaves the generator untouched.
        Random::Shared().SetState(Json::parse(padded.substr(0, padded.find('\0'))).get<RandomState>());
    } catch (const std::exception& error) {
        Log::Warning("{} is damaged: {}", kFileName, error.what());
    }
}

void RandomStateSnapshotFile::Delete() { FileUtils::DeleteFile(kFileName, kData); }

}  // namespace veltrune
