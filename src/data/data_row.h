#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/base/date_time.h"
#include "engine/base/json.h"

namespace veltrune {

/// One column of a row's JSON, converted to the type of the field that it initialises.
/// A missing column or a value that does not convert throws.
class ColumnValue {
public:
    ColumnValue(const Json* row, const char* key) : _row(row), _key(key) {}

    template <class T>
    operator T() const {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(operator std::underlying_type_t<T>());
        } else {
            T value{};
            if (_row) Read(value);
            return value;
        }
    }

private:
    void Read(uint32_t& value) const;
    void Read(int32_t& value) const;
    void Read(uint64_t& value) const;
    void Read(bool& value) const;
    void Read(std::string& value) const;
    void Read(DateTime& value) const;
    std::string Text() const;

    const Json* _row;
    const char* _key;
};

/// Base of a row's columns. Each is declared once, with its JSON key:
///
///     struct UserItemValueBase : RowFields {
///         uint32_t _itemId = Column("item_id");
///         DateTime _lastInsertDate = Column("last_insert_date");
///     };
///
/// A field is uint32_t, int32_t, uint64_t, bool, std::string, DateTime or an enum; in a new row it is zero or empty.
/// The struct must stay an aggregate: no constructors, no virtual functions.
struct RowFields {
    /// The JSON being read. Set only while the fields are initialised.
    const Json* _source = nullptr;

    ColumnValue Column(const char* key) const { return {_source, key}; }
};

/// What a table needs of its rows.
class BaseDataTableValue {
public:
    virtual ~BaseDataTableValue() = default;
    /// Overwrites the row in place from its JSON object.
    virtual void SetData(const Json& data) = 0;
};

/// A row: its columns, and whatever `Self` derives from them in InitMember.
///
///     struct UserItemValue : DataRow<UserItemValue, UserItemValueBase> {};
template <class Self, class Fields>
class DataRow : public BaseDataTableValue, public Fields {
public:
    /// Rows are shared: one that is held stays valid after its table was reloaded.
    using Ptr = std::shared_ptr<Self>;

    /// Leaves the row unchanged when a column is missing or malformed.
    void SetData(const Json& data) override {
        // Tables that share columns put further structs between Fields and RowFields, so no count of braces fits all.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-braces"
        Fields fields{RowFields{&data}};
#pragma clang diagnostic pop
        fields._source = nullptr;
        SetData(fields);
    }

    /// Takes every column of `other`.
    void SetData(const Fields& other) {
        static_cast<Fields&>(*this) = other;
        InitMember();
    }

    Ptr Clone() const {
        auto clone = std::make_shared<Self>();
        clone->SetData(static_cast<const Fields&>(*this));
        return clone;
    }

    /// Rebuilds the members that are derived from the columns.
    virtual void InitMember() {}
};

}  // namespace veltrune
