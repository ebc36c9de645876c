#pragma once

#include <string>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The server's pages of fixed texts.
enum class OtherPageKind {
    kOfficialSite = 1,
    kOfficialTwitter = 2,
    kTermsOfService = 3,
    kPrivacyPolicy = 4,
    kSettlementLaw = 5,
    kTransactionLaw = 6,
    kSupport = 7,
    kGameRule = 8,
};

/// A menu of links, which open in the system's browser.
class OthersInformationUI : public HomeSceneMovementBase {
public:
    /// The address holds the device's login key: never log it.
    static std::string GetOtherURL(OtherPageKind kind);
    static void OpenPage(OtherPageKind kind);

    void Setup(Action onBack);
};

}  // namespace veltrune
