/*
 * Turns a cue's text notation into notes with beats and pitches. The constructor lays the chords
 * end to end on one timeline; `Read` then runs `ReadPass` over a track's words as often as its
 * bars or repeats ask, and `ReadPass` has `PitchOf` resolve names against the chord that sounds at
 * that beat. The helpers cut a `string_view` at a mark or consume it from the front, so the order
 * of the cuts fixes the order of the parts in a word.
 */
#include "pack/sound/score.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "pack/art/parameters.h"
#include "pack/files.h"

namespace veltrune::pack {
namespace {

/// Thirds of a beat do not add up exactly.
constexpr double kSlack = 1e-3;

/// Removes the mark and what follows it from the token, and returns what followed.
std::string_view CutAfter(std::string_view& token, char mark) {
    const size_t at = token.find(mark);
    if (at == std::string_view::npos) return {};
    const std::string_view tail = token.substr(at + 1);
    token = token.substr(0, at);
    return tail;
}

// "1/3" gives a third of a beat, and a text without a slash is divided by 1.
double ToLength(std::string_view text) {
    const std::string_view divisor = CutAfter(text, '/');
    const double length = ToNumber(text) / (divisor.empty() ? 1 : ToNumber(divisor));
    // Written as a negation so that NaN is refused too.
    if (!(length > 0)) throw std::runtime_error("a length must be above 0");
    return length;
}

/// Takes a letter and its sharp or flat from the front of the name; returns semitones above C.
int TakePitchClass(std::string_view& name) {
    // The place in the string is the semitone, with spaces for the black keys: f is at 5, b at 11.
    const size_t letter = name.empty()
                              ? std::string_view::npos
                              : std::string_view("c d ef g a b").find(static_cast<char>(std::tolower(name[0])));
    if (letter == std::string_view::npos) throw std::runtime_error(fmt::format("'{}' is no pitch", name));
    name.remove_prefix(1);
    const int accidental = name.starts_with('#') ? 1 : name.starts_with('b') ? -1 : 0;
    if (accidental != 0) name.remove_prefix(1);
    return static_cast<int>(letter) + accidental;
}

int ToPitch(std::string_view name) {
    const int pitchClass = TakePitchClass(name);
    // "c4" gives 0 + 12 * 5 = 60, and "bb3" gives 10 + 12 * 4 = 58.
    return pitchClass + 12 * (static_cast<int>(ToNumber(name)) + 1);
}

// The remainder keeps the sign of a negative number in C++, so -3 needs the added octave to become
// 9.
int Wrap(int semitones) { return (semitones % 12 + 12) % 12; }

}  // namespace

Score::Score(pugi::xml_node cue) : _beatsPerBar(cue.attribute("beats").as_double(4)) {
    static const std::map<std::string_view, std::vector<int>> kQualities{
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},   {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus", {0, 5, 7}}, {"dim", {0, 3, 6}}};
    for (const std::string& word : Words(cue.attribute("chords").value())) {
        std::string_view name = word;
        const std::string_view length = CutAfter(name, ':');
        const int root = TakePitchClass(name);
        if (!kQualities.contains(name)) throw std::runtime_error(fmt::format("'{}' is no chord", word));
        // `Beats()` still returns the end of the chord before. With four beats to the bar, "c:2
        // am" makes chords that end at 2 and 6.
        _chords.push_back({Beats() + (length.empty() ? _beatsPerBar : ToLength(length)), root, kQualities.at(name)});
    }
}

std::vector<ScoredNote> Score::Read(pugi::xml_node track) const {
    std::vector<ScoredNote> notes;
    std::string_view firstBar = track.attribute("bars").value();
    const std::string_view lastBar = CutAfter(firstBar, '-');
    if (firstBar.empty()) {
        double beat = track.attribute("at").as_double();
        for (int left = track.attribute("repeat").as_int(1); left > 0; --left)
            beat = ReadPass(track, beat, std::numeric_limits<double>::max(), notes);
        return notes;
    }
    const double end = ToNumber(lastBar.empty() ? firstBar : lastBar) * _beatsPerBar;
    // Bars count from 1: "3-4" in four runs from beat 8 to 16. The slack keeps a sum of thirds
    // that lands just short of the end from starting one more pass.
    for (double beat = (ToNumber(firstBar) - 1) * _beatsPerBar; beat < end - kSlack;)
        beat = ReadPass(track, beat, end, notes);
    return notes;
}

double Score::ReadPass(pugi::xml_node track, double beat, double limit, std::vector<ScoredNote>& notes) const {
    const int base = ToPitch(track.attribute("base").as_string("c4"));
    const double start = beat;
    double length = 1;
    for (const std::string& word : Words(track.text().get())) {
        if (beat > limit - kSlack) break;
        if (word == "|") {
            // The remainder is taken from the nearest bar line, so 3.9999 passes as well as
            // 4.0001.
            if (std::abs(std::remainder(beat, _beatsPerBar)) < kSlack) continue;
            throw std::runtime_error(
                fmt::format("a bar line falls within bar {}", std::floor(beat / _beatsPerBar) + 1));
        }
        std::string_view token = word;
        const std::string_view vowels = CutAfter(token, '@');
        if (vowels.find_first_not_of("aiueon") != std::string_view::npos)
            throw std::runtime_error(fmt::format("'{}' has an unknown vowel", word));
        const std::string_view strength = CutAfter(token, '*');
        // The length carries over to the words after it: in "c4:1/2 e4" both notes last half a
        // beat.
        if (const std::string_view text = CutAfter(token, ':'); !text.empty()) length = ToLength(text);
        // "c4+e4>g4" makes two notes at the same beat, the second gliding to g4. A rest adds none
        // but still moves the beat on.
        while (!token.empty() && token != "r") {
            const std::string_view others = CutAfter(token, '+');
            const std::string_view target = CutAfter(token, '>');
            notes.push_back({beat, length, PitchOf(token, base, beat),
                             PitchOf(target.empty() ? token : target, base, beat),
                             strength.empty() ? 1 : static_cast<float>(ToNumber(strength)), std::string(vowels)});
            token = others;
        }
        beat += length;
    }
    // A pass that did not advance would keep the loop over bars in `Read` from ending.
    if (beat == start) throw std::runtime_error("a track needs notes");
    return beat;
}

int Score::PitchOf(std::string_view name, int base, double beat) const {
    if (name == "x") return base;
    if (name.size() != 1) return ToPitch(name);
    // Finds the first chord that ends after the beat, so a note right on a change takes the new
    // chord.
    const auto chord = std::ranges::upper_bound(_chords, beat + kSlack, {}, &Chord::end);
    if (chord == _chords.end()) throw std::runtime_error(fmt::format("'{}' needs a chord at beat {}", name, beat));

    // The lowest root at or above the base: base 60 under an a chord gives 69.
    const int root = base + Wrap(chord->root - base);
    if (name == "R") return root;
    if (name == "F") return root + chord->intervals[2];
    if (name == "O") return root + 12;
    int pitch = base - 1;
    // Climbs from the base and counts chord notes: with base 60 over "am", "1" is 60, "2" is 64
    // and "3" is 69. Every quality holds 0, so each octave has one to count.
    for (auto left = static_cast<int>(ToNumber(name)); left > 0;) {
        left -= static_cast<int>(std::ranges::count(chord->intervals, Wrap(++pitch - root)));
    }
    return pitch;
}

}  // namespace veltrune::pack
