#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// A page on which the player picks a class by its leader; the preset <classPicker> lays one out.
///
/// The class's picture and texts exist twice, with the suffixes "1" and "2", so that a change can cross-fade.
class ClassSelectUIBase : public WidgetBase {
public:
    static constexpr float kFadeDuration = 0.15f;

    virtual void Init(CardClass firstViewClass, uint32_t sevSkindId, uint32_t rudSkinId, uint32_t lumeSkindId,
                      uint32_t geshSkinId, uint32_t brumSkinId);
    void InitFromDefaultSkin(CardClass firstViewClass);

    CardClass GetViewClass() const { return _viewClass; }
    void SetDecisionButtonCallback(std::function<void(CardClass)> callback);

    void ViewOpen();
    void ViewClose(Action callback);
    /// Shows another skin for its class, at once and from now on.
    void ChangeLeaderView(uint32_t skinId);

protected:
    using WidgetBase::Init;

    // The paths of the parts, without their suffix.
    virtual std::string ClassDetailFrameName() const { return "FrontPanel/ClassDetail"; }
    virtual std::string ClassNameLabelName() const { return "FrontPanel/ClassDetail/ClassName"; }
    virtual std::string LeaderNameLabelName() const { return "FrontPanel/ClassDetail/LeaderName"; }
    virtual std::string ClassDetailLabelName() const { return "FrontPanel/ClassDetail/Value"; }
    virtual std::string ClassIconSpriteName() const { return "FrontPanel/ClassDetail/Icon"; }
    virtual std::string LeaderSpriteName() const { return "ClassIcon"; }
    virtual std::string DecisionButtonName() const { return "FrontPanel/DecisionButton"; }
    virtual std::string ClassSelectButtonName(CardClass cls) const;

    virtual void ClassSelectButtonCallback(CardClass selectedClass);
    void SetSelectedFrame(CardClass selectedClass);

    /// Which of the two sets shows: 0 or 1.
    uint32_t _nowViewIndex = 0;
    CardClass _viewClass = CardClass::kRud;
    std::map<CardClass, uint32_t> _skinIds;

private:
    SceneObject PartOf(const std::string& name, uint32_t viewIndex) const;
    SceneObject LeaderOf(uint32_t viewIndex) const { return PartOf(LeaderSpriteName(), viewIndex); }
    /// What fades in a change of class.
    std::vector<SceneObject> FadingPartsOf(uint32_t viewIndex) const;
    void ShowLeader(CardClass cls, uint32_t skinId);
    void ShowClassIcon(CardClass cls);
    void HideOtherSet();

    Vec3 _leaderSpriteOriginPos{0};
    Vec3 _classDetailFrameOriginPos{0};
    std::map<CardClass, Vec3> _selectButtonOriginPosList;
    SceneObject _selectedFrame;
};

/// The frame that marks the chosen leader. Whatever it is then parented to, it sits centred on it.
SceneObject CreateClassSelectedFrame(Object& parent);

}  // namespace veltrune
