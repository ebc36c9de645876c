#pragma once

#include "data/data_manager.h"
#include "engine/scene/scenes.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace veltrune {

/// A test that plays the real game by touch: `GoHome(); Tap("Footer/Base/Book");`.
class JourneyTest : public GameTest, public UiDriver {
protected:
    JourneyTest() : UiDriver([this] { Step(); }) {}
    /// Each frame runs `frame`, which steps the game.
    explicit JourneyTest(Action frame) : UiDriver(std::move(frame)) {}

    void StartAsVeteran(const std::string& scene = ClientOptions::kStartScene) {
        InstallVeteran();
        Start(scene);
    }

    /// Signs a veteran in and skips to the home screen.
    void GoHome() {
        StartAsVeteran("");
        DataManager::Instance().RegistConfRequest();
        FinishRequests();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        WaitIdle();
    }

    /// After the title's tap: accepts each download that is offered on the way home.
    void GoOnToHome() {
        while (true) {
            WaitUntil([] { return Scenes::CurrentName() == "HomeScene" || CanTap(kDownload); }, "home or a download");
            if (Scenes::CurrentName() == "HomeScene") return;
            Tap(kDownload);
            WaitGone("ConfirmDownloadPopup");
        }
    }

    static constexpr char kDownload[] = "ConfirmDownloadPopup/Popup/OKButton";
};

}  // namespace veltrune
