#pragma once

#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: the scene itself.
class DeckMainSceneManager {
public:
    enum class ViewKind { kTop, kDeckMenu };
    static void ReplaceScene(ViewKind, uint32_t) { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
