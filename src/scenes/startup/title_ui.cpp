/*
 * Fills in the title's labels and runs the option popup offered before login. The id label and the
 * account button rest on one test, whether the player has got past the naming step: it decides
 * between a real id and dashes, and between the account popup and the transfer fields. The
 * information and support pages receive the device's UUID in their query, escaped for a URL.
 */
#include "scenes/startup/title_ui.h"

#include "data/data_manager.h"
#include "data/user/user_data.h"
#include "engine/transport/https.h"
#include "engine/ui/button.h"
#include "framework/framework.h"
#include "framework/popup/server_page_popup.h"
#include "net/http_manager.h"
#include "net/user_agent.h"
#include "scenes/startup/account_popups.h"
#include "scenes/startup/cache_clear_scene_manager.h"
#include "scenes/startup/transfer_popups.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

namespace {

/// Empty until the player has a name.
std::string NamedPlayerId() {
    // Before the naming step the stored id is not even read, so callers can treat an empty result
    // as "no named account".
    if (!TutorialManager::Instance().IsPassedProgress(TutorialProgress::kNoPlayerName)) return {};
    DataManager::Instance().CheckPlayerId();
    return DataManager::Instance().GetPlayerId();
}

void OpenAccountScreen() {
    if (NamedPlayerId().empty()) {
        TransferPopup::Create();
    } else {
        AccountPopup::Create();
    }
}

}  // namespace

bool TitleSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    ReplaceTextString("Version", "Ver" + QvrPlayerSettings::GetApplicationVersion());
    ShowPlayerId();
    return true;
}

void TitleSceneMainUIManager::ShowPlayerId() {
    const std::string playerId = NamedPlayerId();
    ReplaceTextString("ID", "ID:" + (playerId.empty() ? "----" : playerId));
}

void TitleSceneMainUIManager::SetNextSceneCallback(Action action) {
    GetChildren<Button>("TouchField")->onClick.Add(std::move(action));
}

Ref<TitleOptionPopup> TitleOptionPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<TitleOptionPopup>("UI/Scenes/TitleScene/TitleOptionPopup");
    popup->Setup();
    return popup;
}

std::string TitleOptionPopup::GetUUID() {
    const auto user = UserData::Instance().GetValue();
    // The user record's UUID is used once that record exists and has one; until then the value
    // kept by DataManager stands in.
    return user && !user->_uuid.empty() ? user->_uuid : DataManager::Instance().GetUUID();
}

void TitleOptionPopup::Setup() {
    SetButtonMotionAndCallback("Popup/AccountButton", [this] { OnAccount(); });
    SetButtonMotionAndCallback("Popup/InfoButton", [] {
        CommonWebView::Create("/info/index.php?id=" + https::Escape(GetUUID()) + "&title=1");
    });
    SetButtonMotionAndCallback("Popup/SupportButton", [] {
        ServerPagePopup::Open("/other/index.php?id=" + https::Escape(GetUUID()) + "&kind=7");
    });
    SetButtonMotionAndCallback("Popup/CacheClearButton", [] { CacheClearPopup::Create(); });
    SetCloseButton();
}

void TitleOptionPopup::OnAccount() {
    // Both paths below share this action. OpenAccountScreen chooses its popup only when it runs,
    // after this one has closed.
    const Action proceed = Bind([this] { CloseThen(OpenAccountScreen); });
    // A new player goes on at once, without a request.
    if (DataManager::Instance().IsNewBie()) return proceed();
    // Only the return code matters: it tells of a ban or a maintenance.
    HttpManager::Instance().Post("/user/get_init_player_name.php", [proceed](const Json&) {
        proceed();
        return true;
    });
}

VELTRUNE_COMPONENT(TitleSceneMainUIManager);
VELTRUNE_COMPONENT(TitleOptionPopup);

}  // namespace veltrune
