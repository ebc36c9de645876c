#pragma once

#include <cstdint>

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// Shows a rank and the level within it. Its template has a child for each rank.
class RankIconBase : public WidgetBase {
public:
    /// Changes rank or level in place.
    void Reload(PlayerRank rank, uint32_t level);

protected:
    template <class T>
    static Ref<T> Create(const char* templateName, PlayerRank rank, uint32_t level, int iconBaseDepth,
                         Ref<Object> parent);

private:
    void ShowRank(PlayerRank rank, uint32_t level);
    void ShowLevel(SceneObject badge, PlayerRank rank, uint32_t level);
};

class RankLargeIcon : public RankIconBase {
public:
    static Ref<RankLargeIcon> Create(PlayerRank rank, uint32_t level, int iconBaseDepth, Ref<Object> parent);
    static Ref<RankLargeIcon> Create(uint32_t rankId, int iconBaseDepth, Ref<Object> parent);
};

class RankSmallIcon : public RankIconBase {
public:
    static Ref<RankSmallIcon> Create(PlayerRank rank, uint32_t level, int iconBaseDepth, Ref<Object> parent);
    static Ref<RankSmallIcon> Create(uint32_t rankId, int iconBaseDepth, Ref<Object> parent);
};

}  // namespace veltrune
