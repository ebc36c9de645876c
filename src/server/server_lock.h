#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace veltrune::server {

/// The server's one lock, under which handlers take turns. A call that comes back to it after its slow work lets the
/// calls that wait go first, for a while: a crowd of registrations then holds up another player's call for one of
/// theirs at most, and still gets its turn when the server is never idle.
class ServerLock {
public:
    void lock() {
        std::unique_lock guard(_mutex);
        ++_waiting;
        _free.wait(guard, [&] { return !_isHeld; });
        --_waiting;
        _isHeld = true;
    }

    /// `lock`, once no other call waits, or once `patience` has passed.
    void LockAfterOthers(std::chrono::milliseconds patience = std::chrono::seconds(1)) {
        std::unique_lock guard(_mutex);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        _free.wait_until(guard, deadline, [&] { return !_isHeld && _waiting == 0; });
        _free.wait(guard, [&] { return !_isHeld; });
        _isHeld = true;
    }

    void unlock() {
        {
            const std::scoped_lock guard(_mutex);
            _isHeld = false;
        }
        _free.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _free;
    bool _isHeld = false;
    /// Those in `lock`.
    int _waiting = 0;
};

}  // namespace veltrune::server
