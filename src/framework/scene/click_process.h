#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/action.h"

namespace veltrune {

namespace MyClickProcess {

/// How long the click lock stays held after a plain action.
inline constexpr float kProcessWait = 0.5f;

/// A click's action together with the duty to free the lock, by calling `processEnd` in a later frame.
using Callback = std::function<void(Action processEnd)>;

/// Runs `callback` at once and frees the lock `kProcessWait` later.
Callback MakeCallback(Action callback);

}  // namespace MyClickProcess

/// Something clickable. The whole game processes one click at a time; see `SceneBase::TryClickProcess`.
/// A source must give the lock back when it is disabled or destroyed.
class IClickProcess {
public:
    /// Whether this source holds the lock.
    bool InClickProcessing() const { return _inClickProcessing; }
    void SetInClickProcessing(bool flg) { _inClickProcessing = flg; }
    /// Which taking of the lock was this source's.
    uint64_t GetClickLockTicket() const { return _clickLockTicket; }
    void SetClickLockTicket(uint64_t ticket) { _clickLockTicket = ticket; }
    /// Runs the click's action; false when there is none.
    virtual bool RunClickProcess() = 0;

protected:
    ~IClickProcess() = default;

private:
    bool _inClickProcessing = false;
    uint64_t _clickLockTicket = 0;
};

}  // namespace veltrune
