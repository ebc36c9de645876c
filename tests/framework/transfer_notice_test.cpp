/*
 * Sends a transfer check with a wrong password and shows that the retry callback waits until the
 * player closes the error popup.
 */
#include "data/data_manager.h"
#include "test_scene.h"

namespace veltrune {
namespace {

TEST_F(FrameworkTest, AWrongTransferPasswordOffersAnotherTry) {
    bool isRetried = false;
    DataManager::Instance().UserTransferCheckRequest("123456789012", "wrong1", [&] { isRetried = true; });
    WaitText("間違いがあります");
    WaitIdle();
    EXPECT_FALSE(isRetried);
    Tap("Popup/CloseButton");
    WaitUntil([&] { return isRetried; }, "the retry");
}

}  // namespace
}  // namespace veltrune
