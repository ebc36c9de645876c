#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "scenes/coming_soon.h"

namespace veltrune {

// TODO: the popup itself.
class DeckNameInputPopup {
public:
    static DeckNameInputPopup* Create(uint32_t, const std::string&) {
        static DeckNameInputPopup popup;
        return &popup;
    }
    void SetDeckNameUpdateCallback(std::function<void(const std::string&)>) {}
    void Open() { CreateComingSoonPopup()->Open(); }
};

}  // namespace veltrune
