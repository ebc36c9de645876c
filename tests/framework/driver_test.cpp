/*
 * Sends three taps with no wait written between them; each must still reach its button, because
 * the driver's taps wait for the click lock.
 */
#include "engine/scene/template.h"
#include "engine/ui/ui_root.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/button_motion.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

using DriverTest = JourneyTest;

TEST_F(DriverTest, TapsInARowWaitForTheClickLock) {
    StartAsVeteran("");
    UIRootManager::Create();
    const Ref<Object> popup =
        Template::FromXml(R"(<popup><button name="No" style="cancel"/><button name="Yes" style="confirm"/></popup>)")
            ->Instantiate(UiRoot::Current()->GetObject());
    std::string clicks;
    popup->At<ButtonMotion>("Popup/No").SetOnPressCallback([&] { clicks += "no "; });
    popup->At<ButtonMotion>("Popup/Yes").SetOnPressCallback([&] { clicks += "yes "; });

    Tap("Popup/No");
    // Finds the Yes button by its caption, which comes from the confirm style, as the XML gives no
    // text.
    TapText("決定");
    Tap("Yes");
    EXPECT_EQ(clicks, "no yes yes ");
}

}  // namespace
}  // namespace veltrune
