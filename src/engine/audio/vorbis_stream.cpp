/*
 * Feeds an in-memory Ogg Vorbis file to libvorbisfile through callbacks that copy from `_data` and
 * move `_offset`. The constructor opens the decoder and drops it on failure, which `Read` takes as
 * a cue for silence. `_frame` remembers where the last `Read` stopped, so that a seek is made just
 * when the caller jumps. The callbacks receive `this` as their source, so the object must stay at
 * one address.
 */
#include "engine/audio/vorbis_stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace veltrune {

VorbisStream::VorbisStream(std::string_view data) : _data(data), _file(std::make_unique<OggVorbis_File>()) {
    const ov_callbacks callbacks{
        .read_func =
            [](void* target, size_t size, size_t count, void* source) {
                auto& self = *static_cast<VorbisStream*>(source);
                const size_t copied = self._data.copy(static_cast<char*>(target), size * count, self._offset);
                self._offset += copied;
                return copied / size;
            },
        .seek_func =
            [](void* source, ogg_int64_t offset, int whence) {
                auto& self = *static_cast<VorbisStream*>(source);
                const size_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? self._offset : self._data.size();
                self._offset = std::min<size_t>(origin + offset, self._data.size());
                return 0;
            },
        .tell_func = [](void* source) { return static_cast<long>(static_cast<VorbisStream*>(source)->_offset); }};
    if (ov_open_callbacks(this, _file.get(), nullptr, 0, callbacks) != 0) _file.reset();
}

VorbisStream::~VorbisStream() {
    if (_file) ov_clear(_file.get());
}

void VorbisStream::Read(int64_t frame, std::span<float> samples) {
    // Silence goes in first, so each early return below leaves the unfilled rest at zero.
    std::ranges::fill(samples, 0.0f);
    if (!_file || (frame != _frame && ov_pcm_seek(_file.get(), frame) != 0)) return;
    _frame = frame;
    while (!samples.empty()) {
        float** channels = nullptr;
        // One call may give fewer frames than asked for, hence the loop. The size is halved
        // because the library counts frames, not single samples.
        const long count = ov_read_float(_file.get(), &channels, static_cast<int>(samples.size() / 2), nullptr);
        if (count <= 0 || ov_info(_file.get(), -1)->channels != 2) return;
        // Interleaves the two channel arrays: with `count` 2, `samples` gets L0, R0, L1, R1.
        for (long i = 0; i < 2 * count; ++i) samples[i] = channels[i % 2][i / 2];
        samples = samples.subspan(2 * count);
        _frame += count;
    }
}

}  // namespace veltrune
