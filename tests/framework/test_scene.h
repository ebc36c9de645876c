/*
 * Puts a recording scene under the widget tests: the fixture starts it by name, waits for it, and
 * then gives tests the live scene and its page. Scene callbacks append words to one shared list,
 * so a test can check their order.
 */
#pragma once

#include "engine/scene/scenes.h"
#include "framework/framework.h"
#include "support/journey_test.h"

namespace veltrune {

/// A scene with one plain page, which writes down what reaches it.
class TestScene : public SceneBase {
public:
    std::string GetSceneName() const override { return Scenes::CurrentName(); }

    Ref<WidgetBase> page;
    std::vector<std::string> calls;

protected:
    void CreateSceneLayout() override { page = WidgetManager::CreateTemplate<WidgetBase>("Test/Page"); }
    void SceneTransitionFinish() override { calls.push_back("shown"); }
    void OnPopupAllClosed() override { calls.push_back("all closed"); }
    void OnTouchEnded(Vec3) override { calls.push_back(IsTouchMoved() ? "dragged" : "tapped"); }
};

class FrameworkTest : public JourneyTest {
protected:
    void SetUp() override {
        Start("FirstTestScene");
        WaitScene("FirstTestScene");
        Frames(1);
    }

    // Works only while a TestScene is the current scene.
    static TestScene& Scene() { return *SceneBase::GetInstance().As<TestScene>(); }
    static WidgetBase& Page() { return *Scene().page; }
};

}  // namespace veltrune
