/*
 * Synthesises single notes from an XML description. `Render` builds new oscillators, a filter and
 * a mouth for each call, so no state passes from one note to the next. At the start of each block
 * it works out the pitch and retunes them all; for each sample it then sums the oscillators,
 * passes the sum through the mouth and the filter where the patch asks for them, and scales it by
 * the envelope. `Tune` and `Shape` must therefore run before the first `Step`.
 */
#include "pack/sound/patch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "engine/audio/sound_bank.h"

namespace veltrune::pack {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
/// Pitch, filters and oscillator gains are worked out anew after this many samples.
constexpr size_t kBlock = 16;
// Seconds until the vibrato reaches its full depth.
constexpr double kVibratoOnset = 0.35;

/// Falls from 1 with the time constant; 0 stands for never.
double Fade(double time, double constant) { return constant > 0 ? std::exp(-time / constant) : 1; }

// The names must stand in the order of the enumerators, because the position found is cast to
// `Enum`. A missing attribute takes the first name.
template <class Enum>
Enum Choose(pugi::xml_attribute attribute, std::initializer_list<std::string_view> names) {
    const auto found = std::ranges::find(names, std::string_view(attribute.as_string(names.begin()->data())));
    if (found == names.end())
        throw std::runtime_error(std::string("unknown ") + attribute.name() + ": " + attribute.value());
    return static_cast<Enum>(found - names.begin());
}

/// A two-pole state-variable filter, which stays stable while it is swept.
class Resonator {
public:
    struct Outputs {
        double low;
        double band;
        double high;
    };

    // The tangent makes the digital filter turn at the frequency asked for. It grows without bound
    // towards half the sample rate, hence the upper clamp at 0.45. A resonance of 0.7 gives a
    // damping of about 1.43; a higher one damps less and rings longer.
    void Tune(double frequency, double resonance) {
        _g = std::tan(std::numbers::pi * std::clamp(frequency / kSampleRate, 0.0004, 0.45));
        _damping = 1 / resonance;
    }

    Outputs Step(double input) {
        // `high` depends on the band and low values of this same sample, which depend on it in
        // turn; the division solves that loop directly. Both states are then advanced for the next
        // sample.
        const double high = (input - (_damping + _g) * _band - _low) / (1 + _g * (_damping + _g));
        const double band = _g * high + _band;
        const double low = _g * band + _low;
        _band = _g * high + band;
        _low = _g * band + low;
        // Scaling by the damping keeps the gain at the centre frequency at 1, whatever the
        // resonance.
        return {low, band * _damping, high};
    }

private:
    double _g = 0;
    double _damping = 1;
    double _band = 0;
    double _low = 0;
};

/// Shapes a buzz into vowels.
class Mouth {
public:
    // `vowels` must not be empty, since its size less one would wrap around, and a letter outside
    // the table throws. For "aiu" at progress 0.1, place is 0.25 * 2 = 0.5, halfway from 'a' to
    // 'i', so the first formant is 545 Hz times `throat`. From progress 0.4 on, place is 2 and 'u'
    // is held.
    void Shape(const std::string& vowels, double progress, double throat) {
        static const std::map<char, std::array<double, 3>> kFormants{{'a', {780, 1200, 2600}}, {'i', {310, 2200, 2950}},
                                                                     {'u', {350, 1150, 2300}}, {'e', {490, 1850, 2550}},
                                                                     {'o', {490, 850, 2550}},  {'n', {250, 600, 1500}}};
        // The earlier vowels pass quickly, as in speech, and the last is held.
        const double place = std::min(1.0, progress * 2.5) * static_cast<double>(vowels.size() - 1);
        const auto index = static_cast<size_t>(place);
        const auto& from = kFormants.at(vowels[index]);
        const auto& to = kFormants.at(vowels[std::min(index + 1, vowels.size() - 1)]);
        for (size_t i = 0; i < _formants.size(); ++i) {
            _formants[i].Tune(throat * std::lerp(from[i], to[i], place - static_cast<double>(index)),
                              4.0 + 3.0 * static_cast<double>(i));
        }
    }

    double Step(double input) {
        // Between two neighbouring formants the lower filter lags while the upper one leads, so
        // adding them would cancel the sound there. Subtracting the middle one avoids that gap.
        return 0.1 * input + 2 * _formants[0].Step(input).band - 1.6 * _formants[1].Step(input).band +
               _formants[2].Step(input).band;
    }

private:
    std::array<Resonator, 3> _formants;
};

}  // namespace

class Patch::Oscillator {
public:
    // `detune` is in cents, 1200 to the octave, so 12 multiplies the frequency by about 1.007.
    // `seed` fixes both the noise and the starting phase.
    Oscillator(pugi::xml_node node, unsigned seed)
        : _wave(Choose<Wave>(node.attribute("wave"), {"sine", "triangle", "saw", "square", "noise"})),
          _ratio(node.attribute("ratio").as_double(1) * std::exp2(node.attribute("detune").as_double() / 1200)),
          _gain(node.attribute("gain").as_double(1)),
          _decay(node.attribute("decay").as_double()),
          _fm(node.attribute("fm").as_double()),
          _fmRatio(node.attribute("fmRatio").as_double(1)),
          _fmDecay(node.attribute("fmDecay").as_double()),
          _noise(seed) {
        // Detuned copies that all start together would sweep like a siren instead of sounding like a section.
        if (node.attribute("detune")) _phase = std::fmod(seed * std::numbers::phi, 1);
    }

    // `_step` is in turns per sample, and `Saw` divides by it. An oscillator close to half the
    // sample rate or above is muted, as it would fold back to wrong pitches; its phase still
    // advances.
    void Tune(double frequency, double time) {
        _step = frequency * _ratio / kSampleRate;
        _level = _step < 0.45 ? _gain * Fade(time, _decay) : 0;
        _depth = _fm * Fade(time, _fmDecay);
    }

    double Step() {
        const double value = _level * Shape();
        _phase += _step;
        _phase -= std::floor(_phase);
        _fmPhase += _step * _fmRatio;
        return value;
    }

private:
    enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise };

    double Shape() {
        switch (_wave) {
            case Wave::kSine: return std::sin(kTurn * _phase + (_fm != 0 ? _depth * std::sin(kTurn * _fmPhase) : 0));
            case Wave::kTriangle: return 4 * std::abs(_phase - 0.5) - 1;
            case Wave::kSaw: return Saw(_phase);
            // Two saws half a turn apart leave a square: at phase 0.25 this is -0.5 - 0.5 = -1, at
            // 0.75 it is 0.5 + 0.5 = 1.
            case Wave::kSquare: return Saw(_phase) - Saw(std::fmod(_phase + 0.5, 1));
            case Wave::kNoise: return 2.0 * static_cast<double>(_noise()) / std::mt19937::max() - 1;
        }
        return 0;
    }

    /// With its edge rounded over two samples, against aliasing.
    double Saw(double phase) const {
        // Only phases within one step of the jump are changed. With a step of 0.1, phase 0.05
        // gives -0.9 + 0.25 = -0.65 and phase 0.95 gives 0.9 - 0.25 = 0.65, while phase 0 gives
        // exactly 0.
        const double after = std::max(0.0, 1 - phase / _step);
        const double before = std::max(0.0, 1 - (1 - phase) / _step);
        return 2 * phase - 1 + after * after - before * before;
    }

    Wave _wave;
    double _ratio;
    double _gain;
    double _decay;
    double _fm;
    double _fmRatio;
    double _fmDecay;
    std::mt19937 _noise;
    double _phase = 0;
    double _fmPhase = 0;
    double _step = 0;
    double _level = 0;
    double _depth = 0;
};

// Keeps the node as a handle for `Render`, so the XML document must outlive the patch.
Patch::Patch(pugi::xml_node node)
    : _node(node),
      _attack(node.attribute("attack").as_double(0.003)),
      _decay(node.attribute("decay").as_double()),
      _sustain(node.attribute("sustain").as_double()),
      _release(node.attribute("release").as_double(0.05)),
      _gain(node.attribute("gain").as_double(1)),
      _bend(node.attribute("bend").as_double()),
      _bendTime(node.attribute("bendTime").as_double(0.04)),
      _vibrato(node.attribute("vibrato").as_double()),
      _tremolo(node.attribute("tremolo").as_double()),
      _rate(node.attribute("rate").as_double(5.5)),
      _filter(Choose<Filter>(node.attribute("filter"), {"none", "low", "band", "high"})),
      _cutoff(node.attribute("cutoff").as_double()),
      _follow(node.attribute("follow").as_double()),
      _resonance(node.attribute("resonance").as_double(0.7)),
      _sweep(node.attribute("sweep").as_double()),
      _sweepTime(node.attribute("sweepTime").as_double(0.1)),
      _throat(node.attribute("throat").as_double()),
      _reverb(node.attribute("reverb").as_float(0.2f)) {}

// The factors are multiplied, so a note let go during its attack goes on rising while it fades.
// Without a decay the body stays at 1 and `_sustain` has no effect. The fall is squared: halfway
// through the release it is 0.25. The tremolo starts at full level and dips to 1 - `_tremolo`.
float Patch::Envelope(double time, double held) const {
    const double rise = std::min(1.0, time / _attack);
    const double body = std::lerp(_sustain, 1.0, Fade(std::max(0.0, time - _attack), _decay));
    const double fall = std::clamp(1 - (time - held) / _release, 0.0, 1.0);
    const double wobble = _tremolo > 0 ? 1 - _tremolo * (0.5 - 0.5 * std::cos(kTurn * _rate * time)) : 1;
    return static_cast<float>(_gain * rise * body * fall * fall * wobble);
}

// All three terms are in semitones: the slide to the end pitch, a bend that dies away, and a
// vibrato that grows in. A sum of 81 gives 440 * 2 = 880 Hz.
double Patch::Frequency(const Note& note, double time) const {
    const double pitch = std::lerp(note.pitch, note.endPitch, std::min(1.0, time / note.seconds)) +
                         _bend * Fade(time, _bendTime) +
                         _vibrato * std::min(1.0, time / kVibratoOnset) * std::sin(kTurn * _rate * time);
    return 440 * std::exp2((pitch - 69) / 12);
}

std::vector<float> Patch::Render(const Note& note) const {
    std::vector<Oscillator> oscillators;
    for (const pugi::xml_node node : _node.children("osc")) {
        // The seed depends only on the whole part of the pitch and the oscillator's place, so it
        // repeats for the same note: the second oscillator at pitch 69 gets 69 * 16 + 1 = 1105.
        oscillators.emplace_back(node,
                                 static_cast<unsigned>(note.pitch) * 16 + static_cast<unsigned>(oscillators.size()));
    }
    Resonator filter;
    Mouth mouth;
    std::vector<float> samples(static_cast<size_t>((note.seconds + _release) * kSampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        if (i % kBlock == 0) {
            const double frequency = Frequency(note, time);
            for (Oscillator& oscillator : oscillators) oscillator.Tune(frequency, time);
            // `_sweep` is in octaves. A cutoff of 500 with a follow of 2 at 440 Hz is 1380 Hz; a
            // sweep of 1 starts it at 2760 and lets it settle there.
            filter.Tune((_cutoff + _follow * frequency) * std::exp2(_sweep * Fade(time, _sweepTime)), _resonance);
            if (_throat > 0) mouth.Shape(note.vowels.empty() ? "a" : note.vowels, time / note.seconds, _throat);
        }
        double value = 0;
        for (Oscillator& oscillator : oscillators) value += oscillator.Step();
        if (_throat > 0) value = mouth.Step(value);
        if (_filter != Filter::kNone) {
            const auto [low, band, high] = filter.Step(value);
            value = _filter == Filter::kLow ? low : _filter == Filter::kBand ? band : high;
        }
        samples[i] = static_cast<float>(value) * Envelope(time, note.seconds);
    }
    return samples;
}

}  // namespace veltrune::pack
