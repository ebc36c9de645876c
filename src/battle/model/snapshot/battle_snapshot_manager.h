#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/snapshot/battle_snapshots.h"
#include "framework/singleton.h"

namespace veltrune {

class BattleLogValue;
class BattleManager;
class BattleSceneManager;
class FieldController;
class StagedFiles;
struct PlayerDataSnapshot;

/// Keeps on the device all that is needed to resume an interrupted battle. It reads the files when it is made;
/// `SetSnapshot` captures into memory and `SaveSnapshot` writes.
class BattleSnapshotManager : public Singleton<BattleSnapshotManager> {
public:
    BattleSnapshotManager();
    ~BattleSnapshotManager();

    // The single records are null when there is none.
    const BattleManagerSnapshot* GetBattleManagerSnapshot() const;
    const BattleSceneManagerSnapshot* GetBattleSceneManagerSnapshot() const;
    const PlayerDataSnapshot* GetMyPlayerDataSnapshot() const;
    const PlayerDataSnapshot* GetEnemyPlayerDataSnapshot() const;
    const std::vector<FieldControllerSnapshot>& GetFieldControllerSnapshot() const;
    const std::vector<BattleLogValueSnapshot>& GetBattleLogSnapshot() const;
    int GetBattleLogSnapshotCount() const;

    /// `mayEvolve`: the local player has not evolved a unit in this turn.
    void SetSnapshot(const BattleManager& battleManager, bool mayEvolve = true);
    void SetSnapshot(const BattleSceneManager& scene);
    void SetSnapshot(PlayerCamp camp);
    /// Replaces the slot's earlier record.
    void SetSnapshot(const FieldController& slot);
    /// Always appends.
    void SetSnapshot(const BattleLogValue& logEntry);

    /// Whether there is a battle that can be resumed.
    bool IsExistsSnapshot() const;
    /// Whether a battle was saved but some of its records could not be read back, so that it cannot be resumed.
    bool IsDamaged() const;
    /// Whether the last save, left unfinished, could not be put in place, so that its battle cannot be resumed.
    bool IsUnrecovered() const { return _isUnrecovered; }
    bool IsNpc() const;
    bool IsWatcher() const;
    /// All of a save's files take their place together, or none does: one that fails throws `std::system_error` and
    /// leaves the last whole save as it was.
    void SaveSnapshot();
    /// The only save that writes the scene's record too.
    void SaveSnapshotFirstTime();
    /// Leaves only the interrupt time. False when the save stays on the device, and with it the battle to resume.
    bool DeleteSnapshot();

    static void SetRoomId(const std::string& roomId);
    static std::string GetRoomId();
    static void SetInterruptTime();
    /// The Unix time of the last save; 0 without one.
    static int64_t GetInterruptTime();
    static void SetThinkTime(float time);
    static float GetThinkTime();
    static void DeleteThinkTime();
    static void SetHandChangeTime(int time);
    static std::optional<int> TryGetHandChangeTime();
    static void DeleteHandChangeTime();
    static void SetWatchingOwnId(uint32_t id);
    static std::optional<uint32_t> TryGetWatchingOwnId();
    static void DeleteWatchingOwnId();
    static void SaveSendMethodCount();
    static void LoadSendMethodCount();
    static void DeleteSendMethodCount();

private:
    struct Savers;

    void Save(bool withScene);

    std::unique_ptr<Savers> _savers;
    /// The last save was put in place only in part, and could not be finished.
    bool _isUnrecovered = false;
};

/// The saved state of the battle's random generator.
class RandomStateSnapshotFile {
public:
    static constexpr char kFileName[] = "2ceaf5c9279447f79319485af5616d52.dat";

    /// Into the battle save being written.
    static void Save(StagedFiles& save);
    /// A missing or damaged file leaves the generator as it is.
    static void Load();
    static void Delete();
};

}  // namespace veltrune
