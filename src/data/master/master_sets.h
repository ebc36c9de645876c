#pragma once

#include <string>
#include <vector>

namespace veltrune {

/// The four occasions on which master tables are loaded. Each call queues its requests; the tables are ready when the
/// API client is idle.
class MasterSets {
public:
    static void RequestLogin();
    static void RequestBattle(bool isAgainstComputer);
    static void RequestHome();
    static void RequestTutorial();

    /// The data names of all master tables, in loading order.
    static std::vector<std::string> AllDataNames();
};

}  // namespace veltrune
