#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "framework/singleton.h"

namespace veltrune {

/// Who requests are sent as. `DataManager` keeps it up to date; the workers read it.
class Account : public Singleton<Account> {
public:
    /// The own id is 0 before login.
    static void Set(std::string uuid, uint32_t ownId) {
        Account& self = Instance();
        const std::scoped_lock lock(self._mutex);
        self._uuid = std::move(uuid);
        self._ownId = ownId;
    }

    static std::string Uuid() {
        const std::scoped_lock lock(Instance()._mutex);
        return Instance()._uuid;
    }

    static uint32_t OwnId() {
        const std::scoped_lock lock(Instance()._mutex);
        return Instance()._ownId;
    }

private:
    std::mutex _mutex;
    std::string _uuid;
    uint32_t _ownId = 0;
};

}  // namespace veltrune
