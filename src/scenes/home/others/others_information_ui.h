#pragma once

#include <string>

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class NowLoading;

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

/// A menu of links, which open in the system's browser, and the offer wall.
class OthersInformationUI : public HomeSceneMovementBase {
public:
    /// Where the offer wall shows its content.
    static constexpr char kOfferWallPlacement[] = "other_menu";

    /// The address holds the device's login key: never log it.
    static std::string GetOtherURL(OtherPageKind kind);
    static void OpenPage(OtherPageKind kind);

    void Setup(Action onBack);
    /// The back button closes the page and then runs `callback`.
    void SetBackButtonCallback(Action callback);
    /// Ends the wait for the offer wall; later calls do nothing.
    void OfferUnLock();

    void OnDestroy() override { OfferUnLock(); }

private:
    void OnPushedOfferWallButton();

    /// From the press of the offer-wall button until its request has ended.
    bool _offerOpen = false;
    Action _callback;
    Ref<NowLoading> _loading;
};

}  // namespace veltrune
