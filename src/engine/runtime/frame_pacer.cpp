/*
 * Moves the due time on by one frame per start and decides whether that frame is shown.
 */
#include "engine/runtime/frame_pacer.h"

#include <algorithm>

namespace veltrune {

bool FramePacer::Start(Clock::time_point now) {
    // Caps the backlog at four frames: when 10 behind, the due time moves up by 6, which are given
    // up. The remaining lateness of 4 exceeds 2, so the frame runs unseen unless four in a row
    // already did.
    const Clock::time_point due = std::max(_due, now - kMaxUnseenFrames * kFrame);
    _givenUp = due - _due;
    _due = due + kFrame;
    const bool isUnseen = now - due > kShownLateness && _unseenFrames < kMaxUnseenFrames;
    _unseenFrames = isUnseen ? _unseenFrames + 1 : 0;
    return !isUnseen;
}

}  // namespace veltrune
