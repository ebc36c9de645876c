#pragma once

#include <vector>

#include "engine/anim/keys.h"
#include "engine/anim/pose.h"

namespace veltrune {

/// What one object does over time: its own tracks (`move`, `turn`, `grow`, `tint`, `fade`, `show`) and the stock
/// motions that it names in `do`, all laid over one another.
class Motion {
public:
    /// How the times of the surrounding format are written.
    struct Timing {
        /// The length of one frame: stock motions are written in frames.
        float frame = 1;
        /// What keys without a time are spread over.
        float span = 1;
        TimeReader read;
    };

    static Motion Read(const TemplateNode& node, const Timing& timing);

    /// The `Pose::Channel`s that it writes.
    unsigned Channels() const { return _channels; }
    float EndTime() const;
    /// Whether some track repeats without end.
    bool Repeats() const;
    /// Repeating tracks follow `clock`, which never jumps, so they stay smooth when `time` loops.
    void AddTo(Pose& pose, float time, float clock) const;

private:
    struct Track {
        Pose::Channel channel;
        /// 1 on the axes that the keys drive.
        Vec3 axes;
        Keys keys;
        float start = 0;
        /// Key time per unit of the motion's time.
        float rate = 1;
        /// In key time; 0 plays once.
        float period = 0;
    };

    void ReadTracks(const TemplateNode& node, const Timing& timing);
    void AddStock(const TemplateNode& user, std::string_view word, const Timing& timing);

    std::vector<Track> _tracks;
    unsigned _channels = 0;
};

}  // namespace veltrune
