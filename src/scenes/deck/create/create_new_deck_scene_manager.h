#pragma once

#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: the scene itself.
class CreateNewDeckSceneManager {
public:
    /// `isAutoCreate`: the class picker leads to the template decks.
    static void ReplaceScene(bool) { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
