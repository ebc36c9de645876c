#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

struct OggVorbis_File;

namespace veltrune {

/// Decodes stereo Ogg Vorbis from memory, which must outlive it. Damaged data is silence.
class VorbisStream {
public:
    explicit VorbisStream(std::string_view data);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    /// Fills `samples`, left and right in turn, from `frame` on. Reading on from the last call costs no seek.
    void Read(int64_t frame, std::span<float> samples);

private:
    std::string_view _data;
    size_t _offset = 0;
    /// Null if the data is not Vorbis.
    std::unique_ptr<OggVorbis_File> _file;
    int64_t _frame = 0;
};

}  // namespace veltrune
