#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "support/local_game.h"

namespace veltrune {

/// A test of the real client against the real server. It fails on any logged error that it did not expect.
class GameTest : public testing::Test, public LocalGame {
protected:
    GameTest() { Log::TakeErrors(); }
    ~GameTest() override {
        Quit();
        for (const std::string& error : Log::TakeErrors()) ADD_FAILURE() << "Logged error: " << error;
    }

    /// Checks that errors were logged since the last call, and that each of them holds this text.
    static void ExpectErrors(const std::string& piece) {
        EXPECT_THAT(Log::TakeErrors(),
                    testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(testing::HasSubstr(piece))));
    }
};

}  // namespace veltrune
