/*
 * Feeds small JSON payloads to tables with one and three key columns and checks how rows are
 * merged, refused, looked up and deleted. Rows are shared pointers updated in place, so a pointer
 * taken early shows later changes, while a clone does not.
 */
#include "data/data_table.h"

#include <gmock/gmock.h>

#include "engine/base/log.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

struct ThingBase : RowFields {
    uint32_t _a = Column("a");
    int32_t _amount = Column("amount");
};
struct Thing : DataRow<Thing, ThingBase> {
    // Derived from the columns, so it must be worked out again whenever a row is merged: an amount
    // of -4 gives -8.
    void InitMember() override { _twice = 2 * _amount; }
    int _twice = 0;
};
class Things : public BaseDataTable2<Things, Thing, "things", "a"> {};
class Cube : public BaseDataTable4<Cube, Thing, "cube", "a", "b", "c"> {};

Json ThingRow(const Json& key, const Json& amount) { return {{"a", key}, {"b", "2"}, {"c", "3"}, {"amount", amount}}; }

TEST(DataTable, MergesInPlaceAndKeepsArrivalOrder) {
    Things things;
    things.SetValue(
        {{"x", ThingRow("9", 1)}, {"update_time", "v1"}, {"y", ThingRow("3", "2")}, {"z", ThingRow("5", 0)}});
    const Thing::Ptr held = things.GetValueFromPrimaryKey(9);
    const Thing::Ptr copy = held->Clone();

    // Same key 9 under another outer name: the existing row changes and keeps its place in the
    // list.
    things.SetValue({{"0", ThingRow("9", "-4")}});
    things.SetValue({{"data_empty", "1"}});
    things.DelValue(3);
    EXPECT_THAT(things.GetValueToList(), ElementsAre(held, things.TryGetValue(5)));
    EXPECT_EQ(copy->_twice, 2);

    things.DelValue();
    EXPECT_EQ(held->_twice, -8);
}

TEST(DataTable, RefusesMalformedRowsWithoutHalfChangingThem) {
    Things things;
    things.SetValue({{"0", ThingRow("1", 7)}});
    // 4294967297 is 2^32 + 1, which would wrap to key 1 in 32 bits and overwrite the row that is
    // checked afterwards.
    for (const Json& row : {ThingRow(1, 0), ThingRow("-1", 0), ThingRow("4294967297", 0), ThingRow("1", "1x"),
                            ThingRow("1", nullptr), ThingRow("2", ""), Json{{"a", "1"}}, Json(false)}) {
        EXPECT_ANY_THROW(things.SetValue({{"0", row}})) << row;
    }
    EXPECT_ANY_THROW(things.SetValue(false));
    ASSERT_EQ(things.GetValue().size(), 1u);
    EXPECT_EQ(things.TryGetValue(1)->_amount, 7);
}

TEST(DataTable, AMissLogsEachLevelAndKeepsNothing) {
    Cube cube;
    cube.SetValue({{"0", ThingRow("1", 7)}});
    EXPECT_EQ(cube.GetValueFromPrimaryKey(1, 2, 3)->_amount, 7);
    // A miss yields a row of defaults, not null.
    EXPECT_EQ(cube.GetValueFromPrimaryKey(4, 5, 6)->_amount, 0);
    EXPECT_THAT(Log::TakeErrors(), ElementsAre("cube【4】 is not found....", "cube【4 - 5】 is not found....",
                                               "cube【4 - 5 - 6】 is not found...."));
    EXPECT_FALSE(cube.ContainsFromPrimaryKey(4));

    cube.DelValue(1, 2, 3);
    EXPECT_TRUE(cube.ContainsFromPrimaryKey(1, 2));
    EXPECT_FALSE(cube.ContaintsFromPrimaryKey(1, 2, 3));
}

}  // namespace
}  // namespace veltrune
