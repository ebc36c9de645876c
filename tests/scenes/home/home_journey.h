#pragma once

#include <functional>
#include <string_view>

#include "data/user/user_data.h"
#include "server/player/player.h"
#include "support/journey_test.h"

namespace veltrune {

/// A journey that starts on the home screen, with a hand in the player's rows on the server.
class HomeJourneyTest : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        GoHome();
    }

    /// Changes the player's rows on the server.
    void Arrange(const std::function<void(server::Player&)>& change) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), {}, UserData::Instance().GetValue()->_ownId};
            server::Player player(call);
            change(player);
            return 0;
        });
    }

    /// Comes home again, so that the client reads what `Arrange` changed.
    void Relaunch() {
        Quit();
        GoHome();
    }

    void Look(std::string_view name) {
        WaitIdle();
        Frames(20);
        Snap(name);
    }
};

}  // namespace veltrune
