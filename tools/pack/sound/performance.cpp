/*
 * Turns a cue's score into encoded layers. `Performance::Key` hashes the texts that decide the
 * sound, and `Performance::Record` hands the work to a `Studio`, which plays each track's notes
 * into the recording of its layer, adds the room, sets one level for all layers and encodes them.
 * For a looping cue, notes are laid down again after the end of the score, so that the end of the
 * loop carries the same sound as its start.
 */
#include "pack/sound/performance.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>

#include "pack/sound/patch.h"
#include "pack/sound/recording.h"
#include "pack/sound/score.h"

namespace veltrune::pack {
namespace {

/// Part of every key: raise it when the same score would sound different.
constexpr int kSynthesiserVersion = 1;
constexpr float kHighestPeak = 0.85f;
// In decibels below full scale: -16 stands for an amplitude of about 0.158.
constexpr double kDefaultLevel = -16;
/// The longest that a note rings on after its end.
constexpr double kLongestRelease = 2;
/// Coded beyond the end of a loop, where the encoder would otherwise take the cut for a part of the sound.
constexpr size_t kLoopMargin = 4096;

// The track's own patch wins over the one named by `use`, which may be an empty node and then
// yields an empty name.
SoundElement PatchOf(const Performance& performance, pugi::xml_node track) {
    const std::string id = track.attribute("patch").as_string(performance.use.attribute("patch").value());
    const auto found = performance.patches->find(id);
    if (found == performance.patches->end())
        performance.cue.file->Fail(track, fmt::format("there is no patch '{}'", id));
    return found->second;
}

/// Plays the tracks of one cue into its layers.
class Studio {
public:
    // The score is read from `_cue`, so `_cue` must stay declared before it. A tempo of 120 at
    // speed 1.25 gives 0.4 seconds per beat. Bars count from 1: with four beats to the bar,
    // `loop="3"` starts at beat 8.
    explicit Studio(const Performance& performance)
        : _performance(performance),
          _cue(performance.cue.node),
          _score(_cue),
          _secondsPerBeat(60 / _cue.attribute("tempo").as_double(60) / performance.use.attribute("speed").as_double(1)),
          _room(_cue.attribute("room").as_double(0.9)) {
        if (const pugi::xml_attribute bar = _cue.attribute("loop")) {
            _loopBeat = (bar.as_double() - 1) * _score.BeatsPerBar();
            if (*_loopBeat < 0 || *_loopBeat >= _score.Beats())
                throw std::runtime_error("the loop must start within the chords");
            _loopFrames = FrameOf(_score.Beats() - *_loopBeat);
        }
    }

    Cue Record() {
        // The tracks directly below the cue make up layer 0, which sets the length of an unlooped
        // cue and the level of all layers.
        std::vector<pugi::xml_node> parts{_cue};
        for (const pugi::xml_node layer : _cue.children("layer")) parts.push_back(layer);
        std::vector<Recording> layers(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            for (const pugi::xml_node track : parts[i].children("track"))
                _performance.cue.file->At(track, [&] { PlayTrack(track, layers[i]); });
        }

        // The loop is placed late enough that what still rings at its start is the same on every pass.
        Cue cue;
        const auto ringing = static_cast<size_t>((_room + (_loopBeat ? kLongestRelease : 0)) * kSampleRate);
        const size_t frames = (_loopBeat ? FrameOf(_score.Beats()) : layers[0].Frames()) + ringing;
        for (Recording& layer : layers) layer.Finish(frames + kLoopMargin, _room);
        // Comes after `Finish`, so that the reverb counts towards the level, and before `Trim`,
        // whose threshold is a fixed amplitude.
        SetLevel(layers);
        if (!_loopBeat) layers[0].Trim();
        cue.frames = static_cast<int64_t>(_loopBeat ? frames : layers[0].Frames());
        // At one second per beat, with 32 beats, a loop from beat 8 and a room of 0.9, the ringing
        // is 2.9 seconds: the loop runs from 10.9 to 34.9 seconds, still 24 long.
        if (_loopBeat) cue.loopStart = frames - _loopFrames;
        for (size_t i = 0; i < parts.size(); ++i) {
            cue.layers.push_back(
                {layers[i].ToVorbis(), parts[i].attribute("control").value(), parts[i].attribute("value").as_float()});
        }
        return cue;
    }

private:
    size_t FrameOf(double beat) const {
        return static_cast<size_t>(std::llround(beat * _secondsPerBeat * kSampleRate));
    }

    void PlayTrack(pugi::xml_node track, Recording& recording) {
        const SoundElement source = PatchOf(_performance, track);
        const Patch patch(source.node);
        const double transpose =
            track.attribute("transpose").as_double() + _performance.use.attribute("transpose").as_double();
        // `hold` changes how long a note sounds but not where it starts.
        const double secondsHeldPerBeat = _secondsPerBeat * track.attribute("hold").as_double(1);
        const float gain = track.attribute("gain").as_float(1);
        const float spread = track.attribute("spread").as_float();
        // Copies of notes go on for a second past the loop's end, into the margin that is coded
        // after it.
        const size_t lastFrame =
            FrameOf(_score.Beats()) + static_cast<size_t>((_room + kLongestRelease + 1) * kSampleRate);

        std::map<Note, std::vector<float>> rendered;
        for (const ScoredNote& scored : _score.Read(track)) {
            const Note note{scored.pitch + transpose, scored.endPitch + transpose, scored.length * secondsHeldPerBeat,
                            scored.vowels};
            // Notes alike in pitch, slide, length and vowels are rendered once for the track and
            // then mixed in at each place.
            std::vector<float>& samples = rendered[note];
            if (samples.empty()) samples = source.file->At(source.node, [&] { return patch.Render(note); });
            // The sine scatters the pitches between left and right but gives the same pitch the
            // same place each time.
            const float pan =
                track.attribute("pan").as_float() + spread * std::sin(2.0f * static_cast<float>(scored.pitch));
            const bool isRepeated = _loopBeat && scored.start >= *_loopBeat;
            size_t frame = FrameOf(scored.start);
            // Runs once for a note outside the loop. In the example of 32 beats looping from 8, a
            // note on beat 10 is placed at 10 and 34 seconds; 58 lies beyond `lastFrame`.
            do {
                recording.Add(samples, frame, gain * scored.strength, pan, patch.Reverb());
                frame += _loopFrames;
            } while (isRepeated && frame < lastFrame);
        }
    }

    void SetLevel(std::vector<Recording>& layers) const {
        // Also keeps the divisions below from meeting a zero.
        if (layers[0].Peak() < 1e-6f) throw std::runtime_error("the cue is silent");
        const auto loudness = static_cast<float>(std::pow(10, _cue.attribute("level").as_double(kDefaultLevel) / 20));
        // The smaller gain wins. At a level of -16, a loudness of 0.05 asks for 3.17, but a peak
        // of 0.4 allows only 2.125. Sharing one gain keeps the balance between layers.
        const float gain = std::min(loudness / layers[0].Loudness(), kHighestPeak / layers[0].Peak());
        for (Recording& layer : layers) layer.Amplify(gain);
    }

    const Performance& _performance;
    pugi::xml_node _cue;
    Score _score;
    double _secondsPerBeat;
    double _room;
    std::optional<double> _loopBeat;
    size_t _loopFrames = 0;
};

}  // namespace

std::string Performance::Key() const {
    std::ostringstream text;
    text << kSynthesiserVersion;
    cue.node.print(text);
    use.print(text);
    // Takes in tracks inside layers too. Only the patches in use are hashed, so editing another
    // one leaves the key alone; a missing patch fails here already.
    for (const pugi::xpath_node track : cue.node.select_nodes(".//track"))
        PatchOf(*this, track.node()).node.print(text);
    return Hash(text.str());
}

Cue Performance::Record() const {
    return cue.file->At(cue.node, [&] { return Studio(*this).Record(); });
}

}  // namespace veltrune::pack
