/*
 * Keeps one action per event name and runs it when the animator reports that event, or plays a
 * sound for a sound event. An event name without an action is ignored.
 */
#include "fx/model/fbx_event_callback_base.h"

#include "engine/base/action.h"
#include "engine/base/text.h"
#include "sound/sound_manager.h"

namespace veltrune {

void FBXEventCallbackBase::AddEventCallback(const std::string& eventName, ObjectAction callback) {
    _callbackList[eventName] = std::move(callback);
}

void FBXEventCallbackBase::FBXEventCallback(const std::string& param) {
    const auto found = _callbackList.find(param);
    // The parent of "Controller" is the model's root, which is what the actions receive.
    if (found != _callbackList.end()) Call(found->second, GetObject().Parent());
}

void FBXEventCallbackBase::SoundCallback(const std::string& cueData) {
    const std::vector<std::string> names = Split(cueData, ':');
    // Text without a colon plays nothing, and parts after the second are ignored.
    if (names.size() >= 2) SoundManager::Play(names[0], names[1], SoundKind::kSE);
}

void FBXEventCallbackBase::OnAnimationEvent(const AnimationEvent& event) {
    if (event.IsFor("FBXEventCallback")) FBXEventCallback(event.text);
    if (event.handler == "SoundCallback") SoundCallback(event.text);
}

}  // namespace veltrune
