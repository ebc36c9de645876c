#pragma once

#include <map>

#include "engine/audio/sound_bank.h"
#include "pack/xml_source.h"

namespace veltrune::pack {

/// A node of one of the sound sources.
struct SoundElement {
    const XmlSource* file = nullptr;
    pugi::xml_node node;
};

/// A cue's score together with all that decides how it sounds.
struct Performance {
    SoundElement cue;
    /// The `<use>` through which a cue of a set came into its bank, if it did.
    pugi::xml_node use;
    const std::map<std::string, SoundElement>* patches = nullptr;

    /// Changes whenever the result of `Record` does.
    std::string Key() const;
    Cue Record() const;
};

}  // namespace veltrune::pack
