#pragma once

#include <string>
#include <string_view>

#include "framework/widget/widget_base.h"
#include "scenes/cards/reward/reward_utils.h"

namespace veltrune {

/// The picture of one reward.
class RewardItemIcon : public WidgetBase {
public:
    static constexpr char kObjectName[] = "RewardItemIcon";
    static constexpr int kIconMaxHeight = 120;

    /// It shows nothing yet.
    static Ref<RewardItemIcon> Create(Ref<Object> parent);
    static Ref<RewardItemIcon> Create(const RewardUtils::Format& format, Ref<Object> parent);
    static Ref<RewardItemIcon> Create(std::string_view itemFormat, Ref<Object> parent);

    // These use the parent's icon of that name if it has one, so that a view that is filled again keeps one icon.
    static Ref<RewardItemIcon> CreateIfExists(Ref<Object> parent, const std::string& obName = kObjectName);
    static Ref<RewardItemIcon> CreateIfExists(const RewardUtils::Format& format, Ref<Object> parent,
                                              const std::string& obName = kObjectName);
    static Ref<RewardItemIcon> CreateIfExists(std::string_view itemFormat, Ref<Object> parent,
                                              const std::string& obName = kObjectName);

    /// Shows a reward, `kIconMaxHeight` high. Throws std::out_of_range for an unknown category.
    void Init(RewardCategory category, uint32_t value1);
    void Init(const RewardUtils::Format& format) { Init(format._category, format._value1); }
    void Init(std::string_view itemFormat) { Init(RewardUtils::Format::ParseItemFormat(itemFormat)); }
    /// Gives the icon the name by which a refreshed cell finds it again.
    bool Init() override;

    /// The picture keeps its proportions.
    void SetMaxHeight(int maxHeight);
    /// Without an atlas, the sprite is taken from the present one.
    void SetActiveAndReplaceSpriteIcon(const std::string& spriteName, AtlasPtr atlas);
    void SetActiveAndReplaceTextureIcon(const std::string& texturePath);

private:
    void ShowPicture(RewardCategory category, uint32_t value1);
    void ShowOnly(std::string_view child);
};

}  // namespace veltrune
