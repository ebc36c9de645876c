#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace veltrune::pack {

/// A note as a score places it. Times are in beats, pitches in semitones.
struct ScoredNote {
    double start = 0;
    double length = 0;
    int pitch = 0;
    int endPitch = 0;
    float strength = 1;
    std::string vowels;
};

/// Reads the notation of one cue, as docs/sound.md describes it. Throws for anything it cannot read.
class Score {
public:
    explicit Score(pugi::xml_node cue);

    /// How long the cue's chords last; 0 without any.
    double Beats() const { return _chords.empty() ? 0 : _chords.back().end; }
    double BeatsPerBar() const { return _beatsPerBar; }
    std::vector<ScoredNote> Read(pugi::xml_node track) const;

private:
    struct Chord {
        double end = 0;
        int root = 0;
        /// Above the root.
        std::vector<int> intervals;
    };

    /// Reads the track's notes once, from `beat` to `limit` at most, and returns the beat at which they end.
    double ReadPass(pugi::xml_node track, double beat, double limit, std::vector<ScoredNote>& notes) const;
    int PitchOf(std::string_view name, int base, double beat) const;

    double _beatsPerBar;
    std::vector<Chord> _chords;
};

}  // namespace veltrune::pack
