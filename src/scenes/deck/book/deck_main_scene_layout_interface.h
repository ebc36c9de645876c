#pragma once

#include "engine/base/action.h"

namespace veltrune {

/// A page of the deck book, which slides in and out inside the one scene.
class DeckMainSceneLayoutInterface {
public:
    enum class PageAnimationKind { kFade, kSlide };

    virtual void PageOpen(PageAnimationKind kind) = 0;
    /// Calls back when the page has gone, or has begun to go.
    virtual void PageClose(PageAnimationKind kind, Action callback) = 0;
    virtual bool IsOpened() const = 0;

protected:
    ~DeckMainSceneLayoutInterface() = default;
};

}  // namespace veltrune
