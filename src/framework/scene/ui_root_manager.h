#pragma once

#include "framework/singleton_behaviour.h"

namespace veltrune {

class Camera;

/// Sits on "UI Root", the persistent object under which all views live.
class UIRootManager : public SingletonBehaviour<UIRootManager> {
public:
    static constexpr char kClassName[] = "UIRootManager";

    /// For a starting scene: makes the root, or clears it of the last scene's views, and fits it to the screen.
    static void Create();
    static SceneObject Root() { return Instance()->GetSceneObject(); }

    /// In UI units.
    static float CalculateWidth();
    static float CalculateHeight();

    void OnCreate() override;

private:
    void Prune();
    void FitTallScreen();

    Ref<Camera> _2dMainCamera;
    /// The UI camera's size as authored, from which every scene scales anew.
    float _2dCameraDeviceSize = 0;
};

}  // namespace veltrune
