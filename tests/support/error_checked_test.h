#pragma once

#include <gtest/gtest.h>

#include <string>

namespace veltrune {

/// A test that fails on any logged error that it did not expect, those of its fixture's teardown included.
class ErrorCheckedTest : public testing::Test {
protected:
    ErrorCheckedTest();
    ~ErrorCheckedTest() override;

    /// Checks that errors were logged since the last call, and that each of them holds this text.
    static void ExpectErrors(const std::string& piece);
};

}  // namespace veltrune
