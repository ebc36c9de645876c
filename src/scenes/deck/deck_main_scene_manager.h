#pragma once

#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: the scene itself.
class DeckMainSceneManager {
public:
    enum class BookKind { kTop, kCreateNewDeckMenu, kDeckMenu, kDeckCardCheck };
    using ViewKind = BookKind;
    static void ReplaceScene(BookKind, uint32_t) { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
