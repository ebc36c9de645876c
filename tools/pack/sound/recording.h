#pragma once

#include <span>
#include <string>
#include <vector>

namespace veltrune::pack {

/// Stereo sound that grows as notes are added, and the send to its room.
class Recording {
public:
    /// `pan` runs from -1 (left) to 1.
    void Add(std::span<const float> mono, size_t frame, float gain, float pan, float reverb);
    /// Cuts or pads to `frames` and adds the room, whose echo dies away in `seconds`.
    void Finish(size_t frames, double seconds);

    size_t Frames() const { return _samples.size() / 2; }
    float Peak() const;
    /// The root mean square of the loudest moment, which is about how loud it seems.
    float Loudness() const;
    void Amplify(float gain);
    /// Cuts off the end that is too quiet to hear.
    void Trim();
    std::string ToVorbis() const;

private:
    std::vector<float> _samples;
    std::vector<float> _send;
};

}  // namespace veltrune::pack
