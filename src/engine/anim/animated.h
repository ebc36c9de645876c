#pragma once

namespace veltrune {

class Component;

/// A component that is stepped in the frame's animation phase: in creation order, while its object is active, and
/// only while it has something to do. One woken during that phase takes its first step in the next frame.
class Animated {
public:
    static void StepAll();
    static void ForgetAll();

protected:
    ~Animated() = default;

    /// `self` is this very component.
    void Wake(Component& self);

private:
    virtual void Advance(float seconds) = 0;
    virtual bool IsBusy() const = 0;
    /// Runs until it is told otherwise, and so holds still while the player leaves the screen alone.
    virtual bool IsEndless() const { return false; }

    bool _isAwake = false;
};

}  // namespace veltrune
