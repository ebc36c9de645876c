#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace veltrune::pack {

struct Note {
    /// In semitones, 69 being 440 Hz. The pitch slides to `endPitch` over the length of the note.
    double pitch = 69;
    double endPitch = 69;
    /// How long it is held; the release comes on top.
    double seconds = 0;
    /// The vowels that a voice passes through, of "aiueon".
    std::string vowels;

    auto operator<=>(const Note&) const = default;
};

/// An instrument: oscillators, a filter and an envelope. docs/sound.md describes the fields.
class Patch {
public:
    explicit Patch(pugi::xml_node node);

    /// Mono. The same note always gives the same samples, which is what lets a tune loop without a seam.
    std::vector<float> Render(const Note& note) const;
    float Reverb() const { return _reverb; }

private:
    class Oscillator;
    enum class Filter { kNone, kLow, kBand, kHigh };

    float Envelope(double time, double held) const;
    double Frequency(const Note& note, double time) const;

    pugi::xml_node _node;
    double _attack;
    double _decay;
    double _sustain;
    double _release;
    double _gain;
    double _bend;
    double _bendTime;
    double _vibrato;
    double _tremolo;
    double _rate;
    Filter _filter;
    double _cutoff;
    double _follow;
    double _resonance;
    double _sweep;
    double _sweepTime;
    double _throat;
    float _reverb;
};

}  // namespace veltrune::pack
