#pragma once

#include "support/error_checked_test.h"
#include "support/local_game.h"

namespace veltrune {

/// A test of the real client against the real server.
class GameTest : public ErrorCheckedTest, public LocalGame {
protected:
    /// Before the test's own members go, since the game's callbacks may point at them.
    void TearDown() override { Quit(); }

private:
    /// Each failure tells how to play the run again.
    testing::ScopedTrace _seedNote{__FILE__, __LINE__, ServerSeedNote()};
};

}  // namespace veltrune
