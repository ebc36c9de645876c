#pragma once

#include <cstdint>
#include <memory>

#include "framework/scene/scene_base.h"

namespace veltrune {

class CommonPopup;
class FileDownloader;

/// Plays one scenario over and over, after fetching the scenario files that the device lacks. The scenario's number
/// is set on the scene ("scenarioFileName").
class ScenarioSimulatorSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "ScenarioSimulatorScene";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

    void Read(const TemplateNode& node) override;

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneUpdate() override;
    void SceneTransitionFinish() override;

private:
    void PlayScenario() const;

    uint32_t _scenarioFileName = 0;
    bool _isDownload = false;
    std::shared_ptr<FileDownloader> _fileDownloader;
    Ref<CommonPopup> _downloadMessage;
};

}  // namespace veltrune
