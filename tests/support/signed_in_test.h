#pragma once

#include "data/data_manager.h"
#include "data/master/master_sets.h"
#include "framework/scene/ui_root_manager.h"
#include "support/journey_test.h"

namespace veltrune {

/// For views that need tables and the server but no particular screen.
class SignedInTest : public JourneyTest {
protected:
    /// Starts the client as the veteran, on an empty interface.
    void SignIn() {
        StartAsVeteran("");
        DataManager::Instance().RegistConfRequest();
        ASSERT_TRUE(FinishRequests());
        MasterSets::RequestHome();
        MasterSets::RequestBattle(false);
        ASSERT_TRUE(FinishRequests());
        UIRootManager::Create();
    }
};

}  // namespace veltrune
