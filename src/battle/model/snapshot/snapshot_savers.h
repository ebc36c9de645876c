#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/snapshot/record.h"

namespace veltrune {

class StagedFiles;

/// A text encrypted and in Base64, as the files below hold it.
std::string EncryptedText(std::string_view text);
/// Writes a text, encrypted and in Base64, into the player's data folder.
void SaveEncryptedText(const std::string& fileName, std::string_view text);
/// Hands the text of such a file to `read`. False when the file is missing, damaged or refused by an exception.
bool LoadEncryptedText(const std::string& fileName, const std::function<void(const std::string&)>& read);

/// Throws FormatError for a number with a fraction anywhere in a record's text. No record holds one, and turning one
/// into a whole number that cannot hold it is undefined.
void RequireWholeNumbers(const Json& record);

/// Records in memory and the encrypted file that holds them.
class SnapshotSaveGenericBase {
public:
    explicit SnapshotSaveGenericBase(std::string fileName) : _fileName(std::move(fileName)) {}

    const std::string& GetFileName() const { return _fileName; }
    /// Into the save being written.
    void SaveFile(StagedFiles& save);
    /// A missing or damaged file clears the records.
    void LoadFile();
    virtual void Clear() = 0;
    /// Whether the file exists and could be read, or was written since.
    bool HasSoundFile() const;
    /// Whether the last load found the file there but could not read it.
    bool IsDamaged() const { return _isDamaged; }

protected:
    ~SnapshotSaveGenericBase() = default;

private:
    /// Null when there is nothing to write.
    virtual Json ToJson() const = 0;
    virtual void FromJson(const Json& json) = 0;

    std::string _fileName;
    bool _isReadable = false;
    bool _isDamaged = false;
};

template <class Snapshot_T>
class SnapshotSaveGeneric final : public SnapshotSaveGenericBase {
public:
    using SnapshotSaveGenericBase::SnapshotSaveGenericBase;

    /// Null when there is none.
    const Snapshot_T* GetSnapshot() const { return _snapshot.get(); }
    bool IsNullOrEmptySnapshot() const { return !_snapshot; }
    Snapshot_T& SetSnapshot(const auto& source) {
        if (!_snapshot) _snapshot = std::make_unique<Snapshot_T>();
        source.MakeToSnapshot(*_snapshot);
        return *_snapshot;
    }
    void Clear() override { _snapshot.reset(); }

private:
    Json ToJson() const override { return _snapshot ? Json(*_snapshot) : Json(); }
    void FromJson(const Json& json) override { _snapshot = std::make_unique<Snapshot_T>(json.get<Snapshot_T>()); }

    std::unique_ptr<Snapshot_T> _snapshot;
};

template <class Snapshot_T>
class SnapshotListSaveGeneric final : public SnapshotSaveGenericBase {
public:
    using SnapshotSaveGenericBase::SnapshotSaveGenericBase;
    using SameSearch = bool (*)(const Snapshot_T& exist, const Snapshot_T& add);

    const std::vector<Snapshot_T>& GetSnapshot() const { return _list._l; }
    int GetSnapshotCount() const { return static_cast<int>(_list._l.size()); }
    /// Replaces the first record of the same item, or else appends.
    void SetSnapshot(const auto& source, SameSearch isSame = nullptr) {
        Snapshot_T record;
        source.MakeToSnapshot(record);
        const auto same =
            std::ranges::find_if(_list._l, [&](const Snapshot_T& exist) { return isSame && isSame(exist, record); });
        (same != _list._l.end() ? *same : _list._l.emplace_back()) = std::move(record);
    }
    void Clear() override { _list._l.clear(); }

private:
    struct SerializableList {
        std::vector<Snapshot_T> _l;

        VELTRUNE_RECORD(SerializableList, _l);
    };

    Json ToJson() const override { return _list; }
    void FromJson(const Json& json) override { _list = json.get<SerializableList>(); }

    SerializableList _list;
};

}  // namespace veltrune
