#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace veltrune::server {

/// The server's one lock, under which handlers take turns in the order in which they came. A call that comes back to
/// it after its slow work lets the calls that wait go first, for a while: a crowd of registrations then holds up
/// another player's call for one of theirs at most, and still gets its turn when the server is never idle.
class ServerLock {
public:
    void lock() {
        std::unique_lock guard(_mutex);
        WaitForTurn(guard);
    }

    /// `lock`, once no other call waits, or once `patience` has passed.
    void LockAfterOthers(std::chrono::milliseconds patience = std::chrono::seconds(1)) {
        std::unique_lock guard(_mutex);
        const auto deadline = std::chrono::steady_clock::now() + patience;
        if (_free.wait_until(guard, deadline, [&] { return !_isHeld && _nextTicket == _turn; })) {
            _isHeld = true;
            return;
        }
        WaitForTurn(guard);
    }

    void unlock() {
        {
            const std::scoped_lock guard(_mutex);
            _isHeld = false;
        }
        _free.notify_all();
    }

private:
    /// A call that arrives while others wait is served after them, however the threads are woken.
    void WaitForTurn(std::unique_lock<std::mutex>& guard) {
        const uint64_t ticket = _nextTicket++;
        _free.wait(guard, [&] { return !_isHeld && _turn == ticket; });
        ++_turn;
        _isHeld = true;
    }

    std::mutex _mutex;
    std::condition_variable _free;
    bool _isHeld = false;
    /// The tickets of those in `lock`: the next to give, and the one whose turn it is. Equal while none waits.
    uint64_t _nextTicket = 0;
    uint64_t _turn = 0;
};

}  // namespace veltrune::server
