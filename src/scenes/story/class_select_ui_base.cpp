/*
 * Lets the player browse the classes and hands the viewed one to a callback when the decision
 * button is pressed. Init fills one of two view sets, records the resting positions and wires a
 * button for each class. ClassSelectButtonCallback fills the idle set and cross-fades to it, while
 * ViewOpen and ViewClose slide the whole page in and out. These slides start from or aim at places
 * derived from the positions that Init saved, so Init has to run first.
 */
#include "scenes/story/class_select_ui_base.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"
#include "framework/widget/leader_skin.h"

namespace veltrune {
namespace {

constexpr float kChangeDuration = 0.2f;
constexpr Vec3 kOpenSlide{500, 0, 0};
constexpr Vec3 kCloseSlide{720, 0, 0};
constexpr Vec3 kChangeSlide{150, 0, 0};
constexpr int kSelectedFrameDepth = 10;

/// Neighbouring buttons come and go from opposite sides.
Vec3 ButtonSlide(CardClass cls) { return {0, static_cast<int>(cls) % 2 == 1 ? 150 : -150, 0}; }

void SlideTo(const SceneObject& part, const Vec3& target, float duration) {
    TweenPosition::Begin(*part, duration, target);
}

// Jumps to origin plus offset, then tweens back to origin, wherever the part stood before. With
// origin x 100 and kOpenSlide it starts at 600 and ends at 100.
void SlideIn(const SceneObject& part, const Vec3& origin, const Vec3& offset, float duration) {
    part.SetLocalPosition(origin + offset);
    SlideTo(part, origin, duration);
}

}  // namespace

SceneObject CreateClassSelectedFrame(Object& parent) {
    const SceneObject frame = WidgetManager::CreateTemplate("UI/Common/ClassSelectedFrame", parent);
    if (const auto widget = frame.GetComponent<Widget>()) widget->SetDepth(kSelectedFrameDepth);
    return frame;
}

void ClassSelectUIBase::Init(CardClass firstViewClass, uint32_t sevSkindId, uint32_t rudSkinId, uint32_t lumeSkindId,
                             uint32_t geshSkinId, uint32_t brumSkinId) {
    _selectedFrame = CreateClassSelectedFrame(GetObject());
    _skinIds = {{CardClass::kSev, sevSkindId},
                {CardClass::kRud, rudSkinId},
                {CardClass::kLume, lumeSkindId},
                {CardClass::kGesh, geshSkinId},
                {CardClass::kBrum, brumSkinId}};
    _viewClass = firstViewClass;
    ShowLeader(_viewClass, _skinIds.at(_viewClass));
    ShowClassIcon(_viewClass);
    SetSelectedFrame(_viewClass);

    _selectButtonOriginPosList.clear();
    for (const auto& [cls, skinId] : _skinIds) {
        const SceneObject button = GetChildren(ClassSelectButtonName(cls));
        button.GetChildren<LeaderSkinSprite>("Skin")->SetSkin(skinId);
        SetButtonMotionAndCallback(button, Bind(&ClassSelectUIBase::ClassSelectButtonCallback, cls));
        _selectButtonOriginPosList[cls] = button.GetLocalPosition();
    }

    HideOtherSet();
    // The resting positions, like those of the buttons above, are read once before any slide; read
    // during one, a half-moved place would become the resting place. One leader position serves
    // both sets.
    _leaderSpriteOriginPos = LeaderOf(_nowViewIndex).GetLocalPosition();
    _classDetailFrameOriginPos = GetChildren(ClassDetailFrameName()).GetLocalPosition();
}

void ClassSelectUIBase::InitFromDefaultSkin(CardClass firstViewClass) {
    const auto skin = [](CardClass cls) { return LeaderSkinMaster::Instance().GetDefaultSkinID(cls); };
    using enum CardClass;
    Init(firstViewClass, skin(kSev), skin(kRud), skin(kLume), skin(kGesh), skin(kBrum));
}

// The lambda reads _viewClass at the press, not now, so the callback gets the class in view at
// that moment.
void ClassSelectUIBase::SetDecisionButtonCallback(std::function<void(CardClass)> callback) {
    SetButtonMotionAndCallback(DecisionButtonName(), Bind([this, callback] { callback(_viewClass); }));
}

void ClassSelectUIBase::ViewOpen() {
    HideOtherSet();

    const SceneObject detail = GetChildren(ClassDetailFrameName());
    SlideIn(detail, _classDetailFrameOriginPos, -kOpenSlide, kFadeDuration);
    FadeIn(detail, kFadeDuration);

    const SceneObject leader = LeaderOf(_nowViewIndex);
    SlideIn(leader, _leaderSpriteOriginPos, kOpenSlide, kFadeDuration);
    FadeIn(leader.GetChildren("LeaderSkinSprite"), kFadeDuration);

    for (const auto& [cls, origin] : _selectButtonOriginPosList) {
        const SceneObject button = GetChildren(ClassSelectButtonName(cls));
        SlideIn(button, origin, ButtonSlide(cls), kFadeDuration);
        FadeIn(button, kFadeDuration);
    }
    FadeIn(DecisionButtonName(), kFadeDuration);
}

// Slides the parts back to the side they came from. From origin x 0 the detail goes to -720 and
// the leader to 720, farther out than the 500 they open from.
void ClassSelectUIBase::ViewClose(Action callback) {
    const SceneObject detail = GetChildren(ClassDetailFrameName());
    SlideTo(detail, _classDetailFrameOriginPos - kCloseSlide, kFadeDuration);
    FadeOut(detail, kFadeDuration);

    const SceneObject leader = LeaderOf(_nowViewIndex);
    SlideTo(leader, _leaderSpriteOriginPos + kCloseSlide, kFadeDuration);
    FadeOut(leader.GetChildren("LeaderSkinSprite"), kFadeDuration);

    for (const auto& [cls, origin] : _selectButtonOriginPosList) {
        const SceneObject button = GetChildren(ClassSelectButtonName(cls));
        SlideTo(button, origin + ButtonSlide(cls), kFadeDuration);
        FadeOut(button, kFadeDuration);
    }
    // The fades all last kFadeDuration and only this one carries the callback; giving it to each
    // would run it several times.
    FadeOut(DecisionButtonName(), kFadeDuration, std::move(callback));
}

void ClassSelectUIBase::ChangeLeaderView(uint32_t skinId) {
    const CardClass cls = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
    // A skin whose class has no button here is ignored. Past this check the assignment below
    // replaces an entry and cannot add one.
    if (!_skinIds.contains(cls)) return;
    ShowLeader(cls, skinId);
    GetChildren<LeaderSkinSprite>(ClassSelectButtonName(cls) + "/Skin")->SetSkin(skinId);
    _skinIds[cls] = skinId;
}

std::string ClassSelectUIBase::ClassSelectButtonName(CardClass cls) const {
    return fmt::format("FrontPanel/{}Button", ClassUtils::GetClassFileName(cls));
}

void ClassSelectUIBase::ClassSelectButtonCallback(CardClass selectedClass) {
    // A press on the class in view must not swap the sets, or it would cross-fade to the same
    // class.
    if (selectedClass == _viewClass) return;
    // Swaps the sets: with index 0 showing, outgoing becomes 0 and _nowViewIndex 1. This comes
    // before ShowLeader and ShowClassIcon, which write to the set at _nowViewIndex and would
    // otherwise overwrite the class that is still to fade out.
    const uint32_t outgoing = std::exchange(_nowViewIndex, 1 - _nowViewIndex);

    ShowLeader(selectedClass, _skinIds.at(selectedClass));
    ShowClassIcon(selectedClass);
    for (const SceneObject& part : FadingPartsOf(_nowViewIndex)) FadeIn(part, kChangeDuration);
    SlideIn(LeaderOf(_nowViewIndex), _leaderSpriteOriginPos, kChangeSlide, kChangeDuration);

    for (const SceneObject& part : FadingPartsOf(outgoing)) FadeOut(part, kChangeDuration);
    // The old leader leaves to the side the new one comes from: at origin x 0 it moves from 0 to
    // 150 while the other moves from 150 to 0.
    SlideTo(LeaderOf(outgoing), _leaderSpriteOriginPos + kChangeSlide, kChangeDuration);

    SetSelectedFrame(selectedClass);
    _viewClass = selectedClass;
}

void ClassSelectUIBase::SetSelectedFrame(CardClass selectedClass) {
    const SceneObject button = GetChildren(ClassSelectButtonName(selectedClass));
    if (!_selectedFrame || !button) return;
    _selectedFrame.SetLocalPosition(Vec3(0));
    _selectedFrame.SetParent(button);
}

// Indices count from 0 but the object names from 1, so index 0 of "ClassIcon" is "ClassIcon1".
SceneObject ClassSelectUIBase::PartOf(const std::string& name, uint32_t viewIndex) const {
    return GetChildren(fmt::format("{}{}", name, viewIndex + 1));
}

// For the leader only the LeaderSkinSprite child is listed: the leader object slides while that
// child fades.
std::vector<SceneObject> ClassSelectUIBase::FadingPartsOf(uint32_t viewIndex) const {
    return {PartOf(ClassNameLabelName(), viewIndex), PartOf(LeaderNameLabelName(), viewIndex),
            PartOf(ClassDetailLabelName(), viewIndex), PartOf(ClassIconSpriteName(), viewIndex),
            LeaderOf(viewIndex).GetChildren("LeaderSkinSprite")};
}

// Writes the texts and the skin to the set at _nowViewIndex and leaves _viewClass and _skinIds to
// the callers.
void ClassSelectUIBase::ShowLeader(CardClass cls, uint32_t skinId) {
    const auto classRow = ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls));
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    ReplaceTextString(PartOf(ClassNameLabelName(), _nowViewIndex), classRow->_fullName);
    ReplaceTextString(PartOf(LeaderNameLabelName(), _nowViewIndex), skin->_name);
    ReplaceTextString(PartOf(ClassDetailLabelName(), _nowViewIndex), classRow->_detailText);
    LeaderOf(_nowViewIndex).GetComponent<LeaderSkinMask>()->SetSkin(skinId);
}

void ClassSelectUIBase::ShowClassIcon(CardClass cls) {
    ReplaceSprite(PartOf(ClassIconSpriteName(), _nowViewIndex), ClassUtils::GetClassIconSpriteName(cls));
}

void ClassSelectUIBase::HideOtherSet() {
    for (const SceneObject& part : FadingPartsOf(1 - _nowViewIndex)) part.SetActive(false);
}

}  // namespace veltrune
