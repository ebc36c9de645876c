#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "framework/widget/common_table_view.h"

namespace veltrune {

/// Expects a list's scroll bar beside the list, its top level with the list's top, just past its right edge; and, when
/// given, at `local` from its parent.
inline void ExpectScrollBarBeside(const CommonTableView& table, std::optional<Vec3> local = std::nullopt) {
    const Ref<ScrollBar> bar = table.GetScrollBar();
    ASSERT_TRUE(bar);
    if (local) {
        const Vec3 placed = bar->GetObject().LocalPosition();
        EXPECT_NEAR(placed.x, local->x, 0.5f);
        EXPECT_NEAR(placed.y, local->y, 0.5f);
    }
    const Ref<ScrollView> view = table.GetObject().GetComponent<ScrollView>();
    ASSERT_TRUE(view);
    const Vec3 scale = view->GetObject().WorldScale();
    const Vec3 corner = view->GetObject().Position() + Vec3(view->GetPanel().Size() / 2.0f, 0) * scale;
    const Vec3 top = bar->GetObject().Position();
    EXPECT_NEAR(top.y, corner.y, 2 * scale.y) << "the bar's top against the list's";
    EXPECT_GT(top.x, corner.x) << "the bar stands inside the list";
    EXPECT_LT(top.x, corner.x + 30 * scale.x) << "the bar stands away from the list";
}

}  // namespace veltrune
