/*
 * Runs a menu whose link buttons open server pages chosen by number, with one more button for the
 * offer wall. A page address is put together from an escaped id and the page kind. The offer-wall
 * button locks the back key and shows a loading sign, and OfferUnLock undoes both.
 */
#include "scenes/home/others/others_information_ui.h"

#include "data/user/user_data.h"
#include "engine/transport/https.h"
#include "framework/framework.h"
#include "framework/popup/server_page_popup.h"
#include "framework/widget/now_loading.h"
#include "net/outside_services.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/startup/title_ui.h"

namespace veltrune {

std::string OthersInformationUI::GetOtherURL(OtherPageKind kind) {
    // Escaping keeps a character such as & in the id from starting a new query field.
    return fmt::format("/other/index.php?id={0}&kind={1}", https::Escape(TitleOptionPopup::GetUUID()),
                       static_cast<int>(kind));
}

void OthersInformationUI::OpenPage(OtherPageKind kind) { ServerPagePopup::Open(GetOtherURL(kind)); }

void OthersInformationUI::Setup(Action onBack) {
    // The links in the order of their kinds, then the offer wall.
    const std::vector<std::string> contents{"OfficialSiteButton",  "OfficialTwitterButton", "TermsOfServiceButton",
                                            "PrivacyPolicyButton", "SettlementLawButton",   "TransactionLawButton",
                                            "OfferWallButton"};
    Init(contents, 2);
    // Position decides the page: index 0 opens kind 1 and index 5 opens kind 6. The loop stops
    // before the last name, the offer wall, which has no kind. A link inserted out of order would
    // open the wrong page.
    for (int i = 0; i + 1 < std::ssize(contents); ++i) {
        SetUIChangeButtonCallback(i, [i] { OpenPage(static_cast<OtherPageKind>(i + 1)); }, false);
    }
    SetUIChangeButtonCallback("OfferWallButton", Bind(&OthersInformationUI::OnPushedOfferWallButton), false);
    SetBackButtonCallback(std::move(onBack));
}

void OthersInformationUI::SetBackButtonCallback(Action callback) {
    _callback = callback;
    HomeSceneMovementBase::SetBackButtonCallback(std::move(callback));
}

void OthersInformationUI::OnPushedOfferWallButton() {
    HomeSceneManager::SetBackKeyEnable(false);
    _loading = NowLoading::Show();
    _offerOpen = true;

    OfferWallService& offerWall = OfferWallService::Instance();
    offerWall.userId = std::to_string(UserData::Instance().GetValue()->_ownId);
    // Only a connected service would ask for the placement's content and end the wait by its answer.
    if (!offerWall.isConnected) OfferUnLock();
}

void OthersInformationUI::OfferUnLock() {
    // The first call clears the flag, so each press is undone once. Without a press, destruction
    // leaves the back key alone.
    if (!std::exchange(_offerOpen, false)) return;
    if (_loading) _loading->DestroySceneObject();
    _loading = nullptr;
    HomeSceneManager::SetBackKeyEnable(true);
}

VELTRUNE_COMPONENT(OthersInformationUI);

}  // namespace veltrune
