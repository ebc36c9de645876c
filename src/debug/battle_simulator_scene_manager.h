#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

/// Summons one card onto four slots of a bare board and wakes the units, so that their models and effects can be
/// watched. `summonCardId` is set on the scene; 0 summons nothing.
class CharacterSimulator : public Behaviour {
public:
    static constexpr std::array<int, 4> kAvailableFieldList = {4, 2, 9, 15};
    static constexpr std::array<const char*, 4> kFieldName = {"左下", "右下", "右上", "左上"};

    void Read(const TemplateNode& node) override;
    void Init();
    void OnUpdate() override;

private:
    uint32_t _summonCardId = 0;
};

/// A bare battle board: the HUD, two decks and two players with a test deck, without the battle scene's flow. It
/// loads its tables and runs the rule events itself.
class BattleSimulatorSceneManager : public Behaviour {
public:
    static constexpr char kSceneName[] = "BattleImuratorScene";
    static constexpr int kTestDeckSize = 40;
    static constexpr uint32_t kSkinId = 100;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    bool IsSetUp() const { return _isSetUp; }

private:
    Routine SetUp();

    Ref<CharacterSimulator> _character;
    bool _isSetUp = false;
};

class BattleImuratorSceneMainUIManager : public SceneMainUIBase {};

}  // namespace veltrune
