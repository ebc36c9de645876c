#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/data_manager.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "support/game_test.h"
#include "support/ui_driver.h"

namespace veltrune {

/// Frames at the pace of a real screen: the room's link counts silent frames, and the relay and the presence channel
/// work in real time.
class PacedJourneyTest : public GameTest, public UiDriver {
protected:
    PacedJourneyTest()
        : UiDriver([this] {
              Step();
              std::this_thread::sleep_for(std::chrono::milliseconds(1000 / Time::kFrameRate));
          }) {}
    /// Signs in as a veteran of the embedded server and goes to the home screen.
    void GoHome() {
        InstallVeteran();
        SignIn();
    }
    /// Signs in with the identity on the device and goes to the home screen.
    void SignIn() {
        Start("");
        DataManager::Instance().RegistConfRequest();
        FinishRequests();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        WaitIdle();
    }
};

}  // namespace veltrune
