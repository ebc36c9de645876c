#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_row.h"
#include "data/ordered_map.h"
#include "engine/base/json.h"
#include "framework/singleton.h"

// A table names its row class, its data name and its key columns:
//
//     class UserItem : public BaseDataTable2<UserItem, UserItemValue, "user_item", "item_id"> {};
//
// and is made known to the loaders by one line in a .cpp file:
//
//     const TableRegistration<UserItem, UserMat> kTables;

namespace veltrune {

/// A string literal as a template argument.
template <size_t Size>
struct TableText {
    constexpr TableText(const char (&literal)[Size]) { std::copy_n(literal, Size, text); }
    char text[Size];
};

/// What the loaders and reply handlers need of every table.
class BaseData {
public:
    virtual ~BaseData() = default;
    /// Merges a payload of rows: adds and overwrites in place, never removes. Throws when it is malformed.
    virtual void SetValue(const Json& data) = 0;
    virtual void DelValue() = 0;
    /// The table's key in server replies and the name of its cache file.
    virtual std::string GetDataName() const = 0;

protected:
    static bool IsEmptyPayload(const Json& data);
    static void ForEachRow(const Json& data, const std::function<void(const Json&)>& visit);
    static uint64_t ReadKey(const Json& row, const char* column, uint64_t max);
    static uint32_t ReadKey(const Json& row, const char* column) {
        return static_cast<uint32_t>(ReadKey(row, column, UINT32_MAX));
    }
    void LogMiss(std::initializer_list<uint64_t> keys) const;

    /// A new row joins the table only once it has been read.
    template <class Key, class Row>
    static void Fill(OrderedMap<Key, std::shared_ptr<Row>>& rows, Key key, const Json& data) {
        std::shared_ptr<Row> row = RowIn(&rows, key);
        if (!row) row = std::make_shared<Row>();
        row->SetData(data);
        rows[key] = std::move(row);
    }

    template <class Key, class Row>
    static std::shared_ptr<Row> RowIn(const OrderedMap<Key, std::shared_ptr<Row>>* rows, Key key) {
        const auto* row = rows ? rows->Find(key) : nullptr;
        return row ? *row : nullptr;
    }

    template <class Row>
    std::shared_ptr<Row> OrNewRow(std::shared_ptr<Row> row, std::initializer_list<uint64_t> keys) const {
        if (row) return row;
        LogMiss(keys);
        return std::make_shared<Row>();
    }

    template <class Map>
    const Map& OrEmptyMap(const Map* map, std::initializer_list<uint64_t> keys) const {
        static const Map kEmpty;
        if (!map) LogMiss(keys);
        return map ? *map : kEmpty;
    }
};

/// Finds tables by data name.
class TableRegistry {
public:
    using Getter = BaseData& (*)();

    static void Add(std::string_view dataName, Getter getter);
    /// Null when no table has that name.
    static BaseData* Find(std::string_view dataName);
};

template <class... Tables>
struct TableRegistration {
    TableRegistration() {
        (TableRegistry::Add(Tables::kDataName, []() -> BaseData& { return Tables::Instance(); }), ...);
    }
};

template <class Self, TableText Name>
class NamedTable : public BaseData, public Singleton<Self> {
public:
    static constexpr const char* kDataName = Name.text;

    std::string GetDataName() const override { return kDataName; }
};

/// A table of exactly one row.
template <class Self, class Row, TableText Name>
class BaseDataTable : public NamedTable<Self, Name> {
public:
    using RowPtr = std::shared_ptr<Row>;

    void SetValue(const Json& data) override {
        if (!this->IsEmptyPayload(data)) _value->SetData(data.at("0"));
    }
    void DelValue() override { _value = std::make_shared<Row>(); }
    /// Never null.
    RowPtr GetValue() const { return _value; }

protected:
    RowPtr _value = std::make_shared<Row>();
};

/// Rows under one key, in the order in which they arrived.
template <class Self, class Row, TableText Name, TableText KeyColumn, class Key = uint32_t>
class BaseDataTable2 : public NamedTable<Self, Name> {
public:
    using RowPtr = std::shared_ptr<Row>;
    using RowList = std::vector<RowPtr>;
    using RowMap = OrderedMap<Key, RowPtr>;

    static Key MakePrimaryKey(const Json& row) {
        return static_cast<Key>(BaseData::ReadKey(row, KeyColumn.text, static_cast<Key>(-1)));
    }

    void SetValue(const Json& data) override {
        this->ForEachRow(data, [this](const Json& row) { Merge(row); });
    }
    void SetValues(const std::vector<Json>& sources) {
        for (const Json& row : sources) Merge(row);
    }
    void DelValue() override { _value.clear(); }
    void DelValue(Key key) { _value.erase(key); }

    const RowMap& GetValue() const { return _value; }
    RowList GetValueToList() const { return _value.Values(); }
    /// Never null: a miss logs an error and gives a new row that the table does not keep.
    RowPtr GetValueFromPrimaryKey(Key key) const { return this->OrNewRow(TryGetValue(key), {key}); }
    /// Null on a miss, silently.
    RowPtr TryGetValue(Key key) const { return this->RowIn(&_value, key); }
    bool ContainsFromPrimaryKey(Key key) const { return _value.contains(key); }

    /// The first row for which `matches(const Row&)` holds, or null.
    template <class Predicate>
    RowPtr FindFirst(Predicate matches) const {
        for (const auto& [key, row] : _value) {
            if (std::invoke(matches, *row)) return row;
        }
        return nullptr;
    }

    /// Every row for which `matches(const Row&)` holds, in table order.
    template <class Predicate>
    RowList FindAll(Predicate matches) const {
        RowList rows;
        for (const auto& [key, row] : _value) {
            if (std::invoke(matches, *row)) rows.push_back(row);
        }
        return rows;
    }

protected:
    RowMap _value;

private:
    void Merge(const Json& row) { this->Fill(_value, MakePrimaryKey(row), row); }
};

/// Rows under two keys. A miss is treated as in BaseDataTable2, once for each level looked up.
template <class Self, class Row, TableText Name, TableText KeyColumn1, TableText KeyColumn2>
class BaseDataTable3 : public NamedTable<Self, Name> {
public:
    using RowPtr = std::shared_ptr<Row>;
    using RowList = std::vector<RowPtr>;
    using RowMap = OrderedMap<uint32_t, RowPtr>;

    static uint32_t MakePrimaryKey1(const Json& row) { return BaseData::ReadKey(row, KeyColumn1.text); }
    static uint32_t MakePrimaryKey2(const Json& row) { return BaseData::ReadKey(row, KeyColumn2.text); }

    void SetValue(const Json& data) override {
        this->ForEachRow(
            data, [this](const Json& row) { this->Fill(_value[MakePrimaryKey1(row)], MakePrimaryKey2(row), row); });
    }
    void DelValue() override { _value.clear(); }
    void DelValue(uint32_t key1) { _value.erase(key1); }
    void DelValue(uint32_t key1, uint32_t key2) {
        if (auto* rows = _value.Find(key1)) rows->erase(key2);
    }

    const OrderedMap<uint32_t, RowMap>& GetValue() const { return _value; }
    std::vector<RowMap> GetValueToList() const { return _value.Values(); }
    const RowMap& GetValueFromPrimaryKey(uint32_t key1) const { return this->OrEmptyMap(_value.Find(key1), {key1}); }
    RowPtr GetValueFromPrimaryKey(uint32_t key1, uint32_t key2) const {
        return this->OrNewRow(this->RowIn(&GetValueFromPrimaryKey(key1), key2), {key1, key2});
    }
    RowPtr TryGetValue(uint32_t key1, uint32_t key2) const { return this->RowIn(_value.Find(key1), key2); }
    bool ContainsFromPrimaryKey(uint32_t key1) const { return _value.contains(key1); }
    bool ContainsFromPrimaryKey(uint32_t key1, uint32_t key2) const { return TryGetValue(key1, key2) != nullptr; }

protected:
    OrderedMap<uint32_t, RowMap> _value;
};

/// Rows under three keys.
template <class Self, class Row, TableText Name, TableText KeyColumn1, TableText KeyColumn2, TableText KeyColumn3>
class BaseDataTable4 : public NamedTable<Self, Name> {
public:
    using RowPtr = std::shared_ptr<Row>;
    using RowMap = OrderedMap<uint32_t, RowPtr>;
    using GroupMap = OrderedMap<uint32_t, RowMap>;

    static uint32_t MakePrimaryKey1(const Json& row) { return BaseData::ReadKey(row, KeyColumn1.text); }
    static uint32_t MakePrimaryKey2(const Json& row) { return BaseData::ReadKey(row, KeyColumn2.text); }
    static uint32_t MakePrimaryKey3(const Json& row) { return BaseData::ReadKey(row, KeyColumn3.text); }

    void SetValue(const Json& data) override {
        this->ForEachRow(data, [this](const Json& row) {
            this->Fill(_value[MakePrimaryKey1(row)][MakePrimaryKey2(row)], MakePrimaryKey3(row), row);
        });
    }
    void DelValue() override { _value.clear(); }
    void DelValue(uint32_t key1) { _value.erase(key1); }
    void DelValue(uint32_t key1, uint32_t key2) {
        if (auto* groups = _value.Find(key1)) groups->erase(key2);
    }
    void DelValue(uint32_t key1, uint32_t key2, uint32_t key3) {
        auto* groups = _value.Find(key1);
        if (auto* rows = groups ? groups->Find(key2) : nullptr) rows->erase(key3);
    }

    const OrderedMap<uint32_t, GroupMap>& GetValue() const { return _value; }
    std::vector<GroupMap> GetValueToList() const { return _value.Values(); }
    const GroupMap& GetValueFromPrimaryKey(uint32_t key1) const { return this->OrEmptyMap(_value.Find(key1), {key1}); }
    const RowMap& GetValueFromPrimaryKey(uint32_t key1, uint32_t key2) const {
        return this->OrEmptyMap(GetValueFromPrimaryKey(key1).Find(key2), {key1, key2});
    }
    RowPtr GetValueFromPrimaryKey(uint32_t key1, uint32_t key2, uint32_t key3) const {
        return this->OrNewRow(this->RowIn(&GetValueFromPrimaryKey(key1, key2), key3), {key1, key2, key3});
    }
    RowPtr TryGetValue(uint32_t key1, uint32_t key2, uint32_t key3) const {
        return this->RowIn(FindRows(key1, key2), key3);
    }
    bool ContainsFromPrimaryKey(uint32_t key1) const { return _value.contains(key1); }
    bool ContainsFromPrimaryKey(uint32_t key1, uint32_t key2) const { return FindRows(key1, key2) != nullptr; }
    bool ContaintsFromPrimaryKey(uint32_t key1, uint32_t key2, uint32_t key3) const {
        return TryGetValue(key1, key2, key3) != nullptr;
    }

protected:
    OrderedMap<uint32_t, GroupMap> _value;

private:
    const RowMap* FindRows(uint32_t key1, uint32_t key2) const {
        const auto* groups = _value.Find(key1);
        return groups ? groups->Find(key2) : nullptr;
    }
};

}  // namespace veltrune
