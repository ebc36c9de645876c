#include "support/error_checked_test.h"

#include <gmock/gmock.h>

#include "engine/base/log.h"

namespace veltrune {

ErrorCheckedTest::ErrorCheckedTest() { Log::TakeErrors(); }

ErrorCheckedTest::~ErrorCheckedTest() {
    for (const std::string& error : Log::TakeErrors()) ADD_FAILURE() << "Logged error: " << error;
}

void ErrorCheckedTest::ExpectErrors(const std::string& piece) {
    using namespace testing;
    EXPECT_THAT(Log::TakeErrors(), AllOf(Not(IsEmpty()), Each(HasSubstr(piece))));
}

}  // namespace veltrune
