/*
 * Turns a column's JSON value into text and then parses that text, so each overload shares one
 * lookup, and a missing key throws there.
 */
#include "data/data_row.h"

#include "data/time_utils.h"
#include "engine/base/text.h"

namespace veltrune {

void ColumnValue::Read(uint32_t& value) const { value = Parse<uint32_t>(Text()); }
void ColumnValue::Read(int32_t& value) const { value = Parse<int32_t>(Text()); }
void ColumnValue::Read(uint64_t& value) const { value = Parse<uint64_t>(Text()); }
// Parsed as a signed integer, so "0" is false while "2" and "-1" are true.
void ColumnValue::Read(bool& value) const { value = Parse<int32_t>(Text()) != 0; }
void ColumnValue::Read(std::string& value) const { value = Text(); }
void ColumnValue::Read(DateTime& value) const { value = TimeUtils::FromServerTime(DateTime::Parse(Text())); }

std::string ColumnValue::Text() const { return TextOf(_row->at(_key)); }

}  // namespace veltrune
