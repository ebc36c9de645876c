#pragma once

#include "engine/base/action.h"

namespace veltrune {

/// A page of the private room's screen, which replaces the others in one area.
class PrivateBattleLayoutInterface {
public:
    virtual ~PrivateBattleLayoutInterface() = default;
    /// Shows the page and animates it in.
    virtual void PageOpen() = 0;
    /// Animates it out, hides it, then runs the callback.
    virtual void PageClose(Action callback) = 0;
};

}  // namespace veltrune
