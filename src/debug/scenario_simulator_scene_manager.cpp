#include "debug/scenario_simulator_scene_manager.h"

#include "engine/scene/template_node.h"
#include "framework/popup/common_popups.h"
#include "net/file_downloader.h"
#include "scenes/story/scenario/scenario_manager.h"
#include "scenes/story/scenario_scene_manager.h"

namespace veltrune {

void ScenarioSimulatorSceneManager::Read(const TemplateNode& node) {
    SceneBase::Read(node);
    node.Read("scenarioFileName", _scenarioFileName);
}

void ScenarioSimulatorSceneManager::SceneInitRequest() {
    _fileDownloader = std::make_shared<FileDownloader>();
    if (_scenarioFileName != 0) ScenarioManager::MakeDownloadList(_fileDownloader);
}

void ScenarioSimulatorSceneManager::CreateSceneLayout() {
    if (_scenarioFileName != 0) return;
    const Ref<CommonPopup> popup =
        CommonPopup::Create("SceneManagerに確認したいシナリオのファイル名（数値）を指定してください。");
    if (popup) popup->Open();
}

void ScenarioSimulatorSceneManager::SceneTransitionFinish() {
    SceneBase::SceneTransitionFinish();
    if (_scenarioFileName == 0) return;
    if (!_fileDownloader->NeedsDownload()) return PlayScenario();
    _fileDownloader->Start();
    _downloadMessage =
        CommonPopup::Create("必要ファイルをダウンロードしています。自動で画面遷移するので、このままお待ちください。");
    if (_downloadMessage) _downloadMessage->Open();
    _isDownload = true;
}

void ScenarioSimulatorSceneManager::SceneUpdate() {
    if (!_isDownload) return;
    if (_fileDownloader->HasError()) {
        // The downloader stops at its first failure and would leave the message up for ever.
        _isDownload = false;
        if (_downloadMessage) _downloadMessage->Close();
        const Ref<CommonPopup> failure = CommonPopup::Create("必要ファイルのダウンロードに失敗しました。");
        if (failure) failure->Open();
        return;
    }
    if (_fileDownloader->NeedsDownload()) return;
    _isDownload = false;
    PlayScenario();
}

void ScenarioSimulatorSceneManager::PlayScenario() const {
    ScenarioSceneManager::ReplaceScene(_scenarioFileName, &ScenarioSimulatorSceneManager::ReplaceScene, nullptr, false);
}

VELTRUNE_COMPONENT(ScenarioSimulatorSceneManager);

}  // namespace veltrune
