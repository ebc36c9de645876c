#pragma once

#include <chrono>

namespace veltrune {

/// Held while another thread works on something that the game waits for. A runtime without a window starts no frame
/// while one exists, so results arrive in the same frame on every run.
///
/// Make it on the main thread, move it to the worker, and let it go once the result can be picked up.
class BackgroundWork {
public:
    BackgroundWork();
    BackgroundWork(BackgroundWork&& other) noexcept;
    BackgroundWork& operator=(BackgroundWork&& other) noexcept;
    ~BackgroundWork() { Finish(); }

    /// Lets go before the destructor does.
    void Finish();

    static bool IsAnyOutstanding();
    /// False when some is still outstanding after `limit`.
    static bool WaitForAll(std::chrono::milliseconds limit);

private:
    bool _isOutstanding = true;
};

}  // namespace veltrune
