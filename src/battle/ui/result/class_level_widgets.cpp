/*
 * Fills the class level icon and the gauge that shows progress to the next level. The gauge reads
 * the player's level and experience from UserClass, puts an icon inside itself, and takes the
 * limits of its bar from ClassLevelMaster.
 */
#include "battle/ui/result/class_level_widgets.h"

#include "data/master/class_master.h"
#include "data/user/user_class.h"
#include "framework/framework.h"

namespace veltrune {

Ref<ClassLevelIcon> ClassLevelIcon::Create(CardClass cls, uint32_t level, int iconBaseDepth, Ref<Object> parent) {
    const auto icon = WidgetManager::CreateTemplate<ClassLevelIcon>("UI/ClassLevel/ClassLevelIcon", parent);
    icon->ReplaceSprite(icon->GetObject(), "ProficiencyIcon" + ClassUtils::GetClassFileName(cls));
    icon->SetLevel(level);
    icon->SetDepth(iconBaseDepth);
    return icon;
}

Ref<ClassLevelGauge> ClassLevelGauge::Create(CardClass cls, int addDepth) {
    const auto gauge = WidgetManager::CreateTemplate<ClassLevelGauge>("UI/ClassLevel/ClassLevelGauge");
    gauge->Init(cls, addDepth);
    return gauge;
}

void ClassLevelGauge::Init(CardClass cls, int addDepth) {
    SetDepth(addDepth);
    const auto classId = static_cast<uint32_t>(cls);
    const auto record = UserClass::Instance().GetValueFromPrimaryKey(classId);
    ClassLevelIcon::Create(cls, record->_lv, addDepth, GetChildren("Icon"))->SetLocalScale(0.72f);

    const ClassLevelMaster& levels = ClassLevelMaster::Instance();
    const auto next = levels.TryGetValue(classId, record->_lv + 1);
    // Without a row for the next level there is nothing left to earn, so the text is hidden and
    // the bar is drawn full.
    if (!next) {
        GetChildren("NextExp").SetActive(false);
        SetProgressBarNumber(GetObject(), 1, 1);
        return;
    }
    const auto present = levels.TryGetValue(classId, record->_lv);
    // Totals count from zero, so the bar needs the present level's start taken off. With levels at
    // 1000 and 1500 and 1200 earned, the text says 300 and the bar shows 200 of 500.
    const int64_t start = present ? present->_totalExp : 0;
    const int64_t exp = record->_exp;
    ReplaceTextPlaceholder("NextExp", "<##EXP##>", std::to_string(next->_totalExp - exp));
    SetProgressBarNumber(GetObject(), exp - start, next->_totalExp - start);
}

VELTRUNE_COMPONENT(ClassLevelIcon);
VELTRUNE_COMPONENT(ClassLevelGauge);

}  // namespace veltrune
