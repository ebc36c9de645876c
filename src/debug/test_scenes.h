#pragma once

#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

class DebugDropdown;
class ParticleBase;

/// An empty scene that only takes touches.
class TestMiravelSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "tekitou";

    static void ReplaceScene() {}
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void SceneTransitionFinish() override { SetIsTouchActive(true, true); }
};

/// A card that plays the pack clip "Pack1" through a clip mixer.
class TestTostrimSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "TestTostrimScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override {}
};

/// Any UI template, chosen from a dropdown.
class TestWidgetSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "TestWidgetScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

    void DropdownOnValueChanged(int value);
    void ButtonOnClick(bool flg);
    SceneObject Shown() const { return _ui; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override {}

private:
    Ref<DebugDropdown> _dropDown;
    SceneObject _ui;
};

/// Any particle, chosen from a dropdown, after a check of every particle template.
class TestParticleSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "TestParticleScene";
    static constexpr char kTemplateWord[] = "テンプレート";
    static constexpr char kObjectWord[] = "オブジェクト";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

    void DropdownOnValueChanged(int value);
    void ButtonOnClick(bool flg);
    Ref<ParticleBase> Shown() const { return _particle; }
    /// Logs what is wrong with a particle template that has been made.
    static void CheckParticle(const std::string& name, ParticleBase& particle);

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override {}

private:
    Ref<DebugDropdown> _dropDown;
    Ref<ParticleBase> _particle;
};

/// A bronze unit card with the "New" badge on it.
class TestWelkodaSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "TestWelkodaScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override {}
    void OnTouchEnded(Vec3 position) override { SetIsTouchActive(false); }
};

class TestMiravelSceneMainUIManager : public SceneMainUIBase {};
class TestWidgetSceneMainUIManager : public SceneMainUIBase {};
class TestParticleSceneMainUIManager : public SceneMainUIBase {};
class TestWelkodaSceneMainUIManager : public SceneMainUIBase {};

/// Has no behaviour: a place for cut-ins under work.
class Anim2DSimulatorSceneManager : public Behaviour {};

}  // namespace veltrune
