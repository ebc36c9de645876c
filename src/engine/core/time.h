#pragma once

namespace veltrune {

/// The frame clock. It advances by a fixed step, with or without a window.
class Time {
public:
    static constexpr int kFrameRate = 30;
    static constexpr float kStep = 1.0f / kFrameRate;

    /// This frame's length in game seconds.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Game seconds since the runtime started.
    static double Now();
    static double UnscaledNow();
    /// 1 in the first frame.
    static int FrameCount();

    static float Scale();
    /// Takes effect with the next frame.
    static void SetScale(float scale);

private:
    friend class Runtime;
    static void Advance(double seconds);
    static void Reset();
};

}  // namespace veltrune
