#include "scenes/startup/server_fault_scene_manager.h"

#include "engine/runtime/runtime.h"
#include "framework/framework.h"
#include "scenes/startup/chained_popup.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kKeysText[] =
    "サーバーの鍵ファイルが壊れているため、\nゲームを始められません。\n\n鍵を作り直すと、このフォルダの\n"
    "アカウントはそのまま遊べます。\nこのサーバーに参加している\nほかの端末には、新しい\n"
    "profile.jsonを渡し直してください。";

ServerFault fault;

std::string CauseText(std::string cause) {
    // The server's line names a file first, then what is wrong with it.
    if (const size_t colon = cause.find(": "); colon != std::string::npos) cause.replace(colon, 2, ":\n");
    return "サーバーを起動できないため、\nゲームを始められません。\n\n" + cause +
           "\n\nデータフォルダの空き容量と書き込み権限を\n確かめるか、壊れたファイルを控えから戻して\n"
           "もう一度起動してください。";
}

}  // namespace

std::string ServerFaultSceneManager::Prepare(ServerFault cause) {
    fault = std::move(cause);
    return kSceneName;
}

void ServerFaultSceneManager::SceneTransitionFinish() { Tell(); }

void ServerFaultSceneManager::SceneAndroidBackKey() { Runtime::Quit(); }

void ServerFaultSceneManager::Tell() {
    if (!fault.renewKeys) {
        OpenMessagePopup(CauseText(fault.cause), Runtime::Quit);
        return;
    }
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(kKeysText, "作り直す");
    popup->SetCloseEndCallback(Runtime::Quit);
    popup->SetPopupButtonCallback([popup, renew = Bind([this] { RenewKeys(); })] {
        popup->SetCloseEndCallback(renew);
        popup->Close();
    });
    popup->Open();
}

void ServerFaultSceneManager::RenewKeys() {
    try {
        fault.renewKeys();
    } catch (const std::exception& error) {
        fault = {.cause = error.what()};
        return Tell();
    }
    fault = {};
    LogoSceneManager::ForceReplaceScene();
}

VELTRUNE_COMPONENT(ServerFaultSceneManager);

}  // namespace veltrune
