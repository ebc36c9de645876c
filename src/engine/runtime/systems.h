#pragma once

#include "engine/core/registration.h"

namespace veltrune {

/// When a system runs. A frame is: scene change, kInput, component updates, routines and delayed calls, kTween,
/// kAnimation, kLate, destruction, kDraw, end-of-frame routines. New components start between any two of these.
enum class Phase {
    kStartUp,    ///< Once, when a runtime has been made.
    kInput,      ///< UI picking and events.
    kTween,      ///< Object and widget tweens.
    kAnimation,  ///< Animators, particles, cut-ins.
    kLate,       ///< Layout, audio.
    kDraw,       ///< In every frame, with or without a window.
    kShutDown,   ///< Once, after the last object is gone: forget all state, as another runtime may follow.
};

/// Per-frame work of a whole module, as opposed to that of one component.
class Systems {
public:
    /// Within a phase, a lower `order` runs first.
    static void Add(Phase phase, void (*run)(), int order = 0);
    static void Run(Phase phase);
};

}  // namespace veltrune

/// `VELTRUNE_SYSTEM(Phase::kAnimation, StepAnimators);`, optionally with an order.
#define VELTRUNE_SYSTEM(...) VELTRUNE_AT_LOAD(::veltrune::Systems::Add(__VA_ARGS__))
