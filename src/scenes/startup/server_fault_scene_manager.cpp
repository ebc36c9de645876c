#include "scenes/startup/server_fault_scene_manager.h"

#include "engine/runtime/runtime.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/storage_errors.h"
#include "framework/framework.h"
#include "scenes/startup/chained_popup.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kKeysText[] =
    "サーバーの鍵ファイルが壊れているため、\nゲームを始められません。\n\n鍵を作り直すと、このフォルダの\n"
    "アカウントはそのまま遊べます。\nこのサーバーに参加している\nほかの端末には、新しい\n"
    "profile.jsonを渡し直してください。";

// Restoring files from a copy here would take the running copy's account back in time, so nothing more is said.
constexpr char kInUseText[] =
    "このデータフォルダは、\n別に起動しているゲームが\n使っています。\n\nそちらを終了してから\n"
    "もう一度起動してください。";

constexpr char kUnlockableText[] =
    "このデータフォルダは、ロックを\n使えない場所（ネットワーク上の\nフォルダなど）にあるため、\n"
    "ゲームを始められません。\n\nここでは別に起動したゲームと\n重なっても気づけず、データを\n"
    "壊すおそれがあります。\n\n--dataで、この端末のディスクの\nフォルダを指定して起動してください。";

ServerFault fault;

/// The server's line names a file first, then what is wrong with it.
std::string Lines(std::string cause) {
    if (const size_t colon = cause.find(": "); colon != std::string::npos) cause.replace(colon, 2, ":\n");
    return cause;
}

std::string CauseText(const std::string& cause) {
    return "サーバーを起動できないため、\nゲームを始められません。\n\n" + Lines(cause) +
           "\n\nもう一度起動してください。";
}

/// Names the file that the damaged database becomes, which an earlier one may have made take another name.
std::string DatabaseText(const ServerFault& fault) {
    return "サーバーのデータベース（server.db）が\n壊れているため、ゲームを始められません。\n\n"
           "新しく始めると、壊れたファイルは\n" +
           fault.aside.filename().string() +
           "として残し、\nデータベースを作り直します。\n"
           "これまでのアカウントは読み出せないため、\n新しいアカウントで始めることになります。\n\n"
           "閉じるとゲームを終了します。";
}

/// For a data folder that the game could not make, naming the setting that chose it.
std::string UnmadeFolderText(const ServerFault& fault) {
    const std::string mend =
        fault.folderSetting == "--data"
            ? "作れる場所のフォルダを--dataで\n指定して起動してください。"
            : fault.folderSetting + "の設定を直すか、\n作れる場所のフォルダを--dataで\n指定して起動してください。";
    return "データフォルダを作れないため、\nゲームを始められません。\n\n" + fault.unmadeFolder.string() + "\n（" +
           fault.folderSetting + "が示す場所）\n\n" + mend;
}

/// For a fault that the player can mend while the window waits; empty for any other.
std::string MendableText(const ServerFault& fault) {
    if (files::IsOutOfDescriptors(fault.error)) {
        return "同時に開けるファイルの数が\n上限に達したため、\nサーバーを起動できません。\n\n" + Lines(fault.cause) +
               "\n\nほかのアプリを終了するか、\nファイル数の上限（ulimit -n）を\n上げてからリトライしてください。";
    }
    if (files::IsOutOfMemory(fault.error)) {
        return "メモリが足りないため、\nサーバーを起動できません。\n\n" + Lines(fault.cause) +
               "\n\nほかのアプリを終了するか、\nメモリの上限（ulimit -v）を\n上げてからリトライしてください。";
    }
    if (files::IsOutOfRoom(fault.error)) {
        return "端末の空き容量が足りないため、\nサーバーを起動できません。\n\n" + Lines(fault.cause) +
               "\n\n空き容量を増やしてから\nリトライしてください。";
    }
    if (files::IsWriteRefused(fault.error)) {
        return "データフォルダに書き込めないため、\nサーバーを起動できません。\n\n" + Lines(fault.cause) +
               "\n\nフォルダの書き込み権限を\n確かめてからリトライしてください。";
    }
    return {};
}

}  // namespace

std::string ServerFaultSceneManager::Prepare(ServerFault cause) {
    fault = std::move(cause);
    return kSceneName;
}

void ServerFaultSceneManager::SceneTransitionFinish() { Tell(); }

void ServerFaultSceneManager::SceneAndroidBackKey() { Runtime::Quit(); }

void ServerFaultSceneManager::Tell() {
    if (FolderLock::IsInUse(fault.error)) {
        OpenMessagePopup(kInUseText, Runtime::Quit);
        return;
    }
    if (!fault.unmadeFolder.empty()) {
        OpenMessagePopup(UnmadeFolderText(fault), Runtime::Quit);
        return;
    }
    if (FolderLock::IsUnlockable(fault.error)) {
        OpenMessagePopup(kUnlockableText, Runtime::Quit);
        return;
    }
    if (fault.renew && fault.damaged == ServerFault::Damaged::kKeys) return Offer(kKeysText, "作り直す", fault.renew);
    if (fault.renew && fault.damaged == ServerFault::Damaged::kDatabase) {
        return Offer(DatabaseText(fault), "新しく始める", fault.renew);
    }
    if (const std::string text = MendableText(fault); !text.empty()) {
        // Before the folder is held there is nothing to try again but the whole game.
        if (fault.restart) return Offer(text, "リトライ", fault.restart);
        OpenMessagePopup(text, Runtime::Quit);
        return;
    }
    OpenMessagePopup(CauseText(fault.cause), Runtime::Quit);
}

void ServerFaultSceneManager::Offer(const std::string& text, const std::string& label,
                                    const ServerFault::Start& start) {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(text, label);
    popup->SetCloseEndCallback(Runtime::Quit);
    popup->SetPopupButtonCallback([popup, restart = Bind([this, start] { Restart(start); })] {
        popup->SetCloseEndCallback(restart);
        popup->Close();
    });
    popup->Open();
}

void ServerFaultSceneManager::Restart(const ServerFault::Start& start) {
    if (std::optional<ServerFault> again = start()) {
        fault = std::move(*again);
        return Tell();
    }
    fault = {};
    LogoSceneManager::ForceReplaceScene();
}

VELTRUNE_COMPONENT(ServerFaultSceneManager);

}  // namespace veltrune
