/*
 * Slides a page of the home screen in and out. PageOpen and PageClose both end in Slide, which
 * moves the title row one way and the contents the other, and runs a closing step when the last
 * content arrives. _isOpened is true only between the end of an opening and the start of a
 * closing, and PageClose depends on it. Init has to come first, as it finds the parts and records
 * where the contents rest.
 */
#include "scenes/home/home_scene_movement_base.h"

#include <algorithm>

#include "framework/framework.h"
#include "framework/widget/header.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune {

Ref<TweenPosition> HomeSceneMovementBase::SlideX(const SceneObject& part, float from, float to) {
    const Vec3 place = part.GetLocalPosition();
    return TweenPosition::Begin(*part, kSlideDuration, {from, place.y, place.z}, {to, place.y, place.z});
}

void HomeSceneMovementBase::Init(const std::vector<std::string>& contentsNameList, int columns) {
    std::vector<SceneObject> contents;
    for (const std::string& name : contentsNameList) contents.push_back(GetChildren(name));
    Init(std::move(contents), columns);
}

void HomeSceneMovementBase::Init(std::vector<SceneObject> contentsList, int columns) {
    _title = GetChildren("Title");
    _backButton = FindChild("BackButton");
    _descriptionButton = FindChild("DescriptionButton");
    // Records the resting positions that SetWating adds its offset to, so it must come before it.
    ChangeContents(std::move(contentsList), columns);
    for (const HeadingPart& heading : HeadingParts()) Header::SetTitlePosition(heading.part);
    SetWating();
    _isOpened = false;
}

void HomeSceneMovementBase::ChangeContents(std::vector<SceneObject> contentsList, int columns) {
    // At least 1, because Slide divides by it.
    _columns = std::max(columns, 1);
    _contentsList = std::move(contentsList);
    _contentsInitPosXList.clear();
    // The present x becomes the rest, so the contents must not be parked now: one that rests at
    // 200 and waits at 1700 would be recorded as resting at 1700.
    for (const SceneObject& content : _contentsList) _contentsInitPosXList.push_back(content.GetLocalPosition().x);
}

void HomeSceneMovementBase::SetWating() {
    for (const HeadingPart& heading : HeadingParts()) heading.part.SetLocalPositionX(heading.slideOutX);
    for (size_t i = 0; i < _contentsList.size(); ++i) {
        _contentsList[i].SetLocalPositionX(_contentsInitPosXList[i] + kSlideInPosX);
    }
}

void HomeSceneMovementBase::PageOpen() {
    HomeSceneManager::SetBackKeyEnable(false);
    Call(_onPageOpen);
    Slide(true, kSlideInPosX, 0, Bind([this] {
              _isOpened = true;
              HomeSceneManager::SetBackKeyEnable(true);
          }));
}

void HomeSceneMovementBase::PageClose(Action callback) {
    if (!_isOpened) return;
    const Action slideOut = Bind(&HomeSceneMovementBase::SlideOut, callback);
    const Ref<HomeSceneManager> home = HomeSceneManager::Current();
    if (!home) return slideOut();
    home->CloseProfilePopup(Bind([this, slideOut] {
        // The page still counts as open while the hook holds the action; it slides out only when
        // the hook runs it.
        if (!_beforePageClose) return slideOut();
        Call(_beforePageClose, slideOut);
    }));
}

void HomeSceneMovementBase::SlideOut(Action callback) {
    HomeSceneManager::SetBackKeyEnable(false);
    // Cleared before the slide, so a second PageClose during it is ignored.
    _isOpened = false;
    Call(_onPageClose);
    Slide(false, 0, kSlideOutPosX, Bind([this, callback] {
              // A content that rests at 200 has just ended at -1300; this moves it to 1700, where
              // the next opening starts.
              SetWating();
              Call(_onPageClosed);
              // Before the callback, which may start the next page's slide.
              HomeSceneManager::SetBackKeyEnable(true);
              Call(callback);
          }));
}

void HomeSceneMovementBase::Slide(bool isOpening, float from, float to, Action onEnd) {
    for (const HeadingPart& heading : HeadingParts()) {
        if (isOpening) {
            SlideX(heading.part, heading.slideInX, heading.restingX);
        } else {
            SlideX(heading.part, heading.restingX, heading.slideOutX);
        }
    }

    Ref<TweenPosition> last;
    for (int i = 0; i < std::ssize(_contentsList); ++i) {
        const float restingX = _contentsInitPosXList[i];
        last = SlideX(_contentsList[i], restingX + from, restingX + to);
        // The integer division gives a row one shared delay. With 2 columns and 5 contents the
        // delays are 0.03, 0.03, 0.06, 0.06 and 0.09 seconds, so the last content is never earlier
        // than the others and its end marks the end of the slide.
        last->SetDelay(static_cast<float>(i / _columns + 1) * kSlideStartDelay);
    }
    if (last) {
        last->onFinished.Set(std::move(onEnd));
    } else {
        // With no contents there is no tween to wait for, and without this the page would never
        // count as open and the back key would stay off.
        DelayMethod(std::move(onEnd), kSlideStartDelay);
    }
}

std::vector<HomeSceneMovementBase::HeadingPart> HomeSceneMovementBase::HeadingParts() const {
    std::vector<HeadingPart> parts{{_title, 0, kTitleSlideInPosX, kTitleSlideOutPosX},
                                   {_backButton, kBackButtonPositionX, kBackButtonSlideInPosX, kBackButtonSlideOutPosX},
                                   {_descriptionButton, kDescriptionButtonPositionX, kDescriptionButtonSlideInPosX,
                                    kDescriptionButtonSlideOutPosX}};
    // A page may lack a back or description button; dropping the empty entries lets the callers
    // use each part unchecked.
    std::erase_if(parts, [](const HeadingPart& heading) { return !heading.part; });
    return parts;
}

void HomeSceneMovementBase::SetUIChangeButtonCallback(int buttonIndex, Action callback, bool closePageFirst) {
    if (buttonIndex < 0 || buttonIndex >= std::ssize(_contentsList)) return;
    // The callback then runs only after the page has slid out, and not at all if the page is not
    // fully open at the tap.
    const Action closeFirst = Bind([this, callback] { PageClose(callback); });
    SetButtonMotionAndCallback(_contentsList[buttonIndex], closePageFirst ? closeFirst : callback);
}

void HomeSceneMovementBase::SetUIChangeButtonCallback(const std::string& buttonName, Action callback,
                                                      bool closePageFirst) {
    const auto found =
        std::ranges::find(_contentsList, buttonName, [](const SceneObject& part) { return part->Name(); });
    // A name that is not found gives an index equal to the size, which the other overload rejects.
    SetUIChangeButtonCallback(static_cast<int>(found - _contentsList.begin()), std::move(callback), closePageFirst);
}

void HomeSceneMovementBase::SetBackButtonCallback(Action callback) {
    SetButtonMotionAndCallback(_backButton, Bind([this, callback] { PageClose(callback); }),
                               SoundEffectDefine::kNegativeTouch);
}

}  // namespace veltrune
