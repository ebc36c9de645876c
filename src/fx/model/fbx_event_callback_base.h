#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "framework/scene_object.h"

namespace veltrune {

using ObjectAction = std::function<void(SceneObject)>;

/// On a model's "Controller": routes the animator's events to the game's actions and to the sound effects.
class FBXEventCallbackBase : public Component, public AnimationEventReceiver {
public:
    /// Replaces the action of that name. It runs, with the model's root, every time the event fires.
    void AddEventCallback(const std::string& eventName, ObjectAction callback);
    void RemoveEventCallback(const std::string& eventName) { _callbackList.erase(eventName); }
    void RemoveEventCallbackAll() { _callbackList.clear(); }

    void FBXEventCallback(const std::string& param);
    /// Plays "sheet:cue".
    static void SoundCallback(const std::string& cueData);

    void OnAnimationEvent(const AnimationEvent& event) override;

private:
    std::map<std::string, ObjectAction> _callbackList;
};

}  // namespace veltrune
