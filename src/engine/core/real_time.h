#pragma once

namespace veltrune {

/// The time that really passed, for durations that must hold whatever the process went through: a turn's limit,
/// the waits of a link. The frame clock gives up what lies beyond a few frames when the process stalls (so that a
/// hitch is not followed by a rush), and this clock takes it back in with the next frame. Without a window both run
/// at the fixed step, unless a stall is given.
class RealTime {
public:
    /// Seconds since the runtime started.
    static double Now();
    /// What passed since the frame before: this frame's step and what was given up before it.
    static float DeltaTime();
    /// Time that passed without frames, as in a process that was stopped; the next frame takes it in.
    static void GiveUp(double seconds);

private:
    friend class Runtime;
    static void BeginFrame();
    static void Reset();
};

}  // namespace veltrune
