#include "scenes/home/others/others_information_ui.h"

#include "engine/transport/https.h"
#include "framework/framework.h"
#include "scenes/startup/title_ui.h"

namespace veltrune {

std::string OthersInformationUI::GetOtherURL(OtherPageKind kind) {
    return fmt::format("/other/index.php?id={}&kind={}", https::Escape(TitleOptionPopup::GetUUID()),
                       static_cast<int>(kind));
}

void OthersInformationUI::OpenPage(OtherPageKind kind) { GameUtils::OpenBrowserToServer(GetOtherURL(kind)); }

void OthersInformationUI::Setup(Action onBack) {
    // In the order of their kinds.
    const std::vector<std::string> links{"OfficialSiteButton",  "OfficialTwitterButton", "TermsOfServiceButton",
                                         "PrivacyPolicyButton", "SettlementLawButton",   "TransactionLawButton"};
    Init(links, 2);
    for (int i = 0; i < std::ssize(links); ++i) {
        SetUIChangeButtonCallback(i, [i] { OpenPage(static_cast<OtherPageKind>(i + 1)); }, false);
    }
    SetBackButtonCallback(std::move(onBack));
}

VELTRUNE_COMPONENT(OthersInformationUI);

}  // namespace veltrune
