#pragma once

#include "engine/base/action.h"

namespace veltrune {

/// A page of the deck book, which slides in and out inside the one scene.
class DeckMainSceneLayoutInterface {
public:
    enum class PageAnimationKind { kFade, kSlide };

    // The menus' buttons come and go at the same pace, one after another.
    static constexpr float kFadeDuration = 0.1f;
    static constexpr float kFadeStartDelay = 0.05f;
    static constexpr float kSlideDuration = 0.1f;
    static constexpr float kSlideStartDelay = 0.03f;
    static constexpr float kSlideInPosX = 1300;
    static constexpr float kSlideOutPosX = -1300;

    virtual void PageOpen(PageAnimationKind kind) = 0;
    /// Calls back when the page has gone, or has begun to go.
    virtual void PageClose(PageAnimationKind kind, Action callback) = 0;
    virtual bool IsOpened() const = 0;

protected:
    ~DeckMainSceneLayoutInterface() = default;
};

}  // namespace veltrune
