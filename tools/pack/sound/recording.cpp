/*
 * Mixes mono notes into interleaved stereo and encodes the result as Ogg Vorbis. `Add` writes each
 * note twice, panned into `_samples` and unpanned into `_send`, and `Finish` runs `_send` through
 * a `Room` and adds the echo to `_samples`. Calls to `Add` must therefore come before `Finish`,
 * and `Amplify` after it, since it scales only `_samples`. Measuring, trimming and encoding then
 * work on the finished mix.
 */
#include "pack/sound/recording.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

#include "engine/audio/sound_bank.h"

namespace veltrune::pack {
namespace {

constexpr size_t kLoudnessWindow = kSampleRate / 8;
constexpr float kInaudible = 0.003f;
constexpr size_t kFadeOutFrames = 400;
constexpr float kVorbisQuality = 0.3f;
// Counts floats, not frames, and must be even so that each block starts with a left sample.
constexpr size_t kVorbisBlock = 4096;

// A ring buffer that starts out silent. `Oldest` gives what was pushed `length` pushes ago, so it
// has to be read before `Push` overwrites it.
class Delay {
public:
    explicit Delay(size_t length) : _samples(length) {}
    float Oldest() const { return _samples[_at]; }
    void Push(float sample) {
        _samples[_at] = sample;
        if (++_at == _samples.size()) _at = 0;
    }

private:
    std::vector<float> _samples;
    size_t _at = 0;
};

/// A hall: all-pass filters smear the sound, and delay lines that feed one another sustain it.
class Room {
public:
    // The gains bring each line down to a thousandth, or -60 dB, after `seconds`, whatever its
    // length. A line of 0.05 seconds in a room of 0.9 gets about 0.68, and 18 passes of that make
    // 0.001. The lengths share no common factor, so their echoes seldom coincide.
    explicit Room(double seconds) {
        for (const size_t length : {149, 211, 379, 587}) _diffusers.emplace_back(length);
        for (const size_t length : {1427, 1693, 1951, 2269, 2579, 2903, 3251, 3617}) {
            _lines.push_back({Delay(length), static_cast<float>(std::pow(
                                                 0.001, static_cast<double>(length) / kSampleRate / seconds))});
        }
    }

    std::array<float, 2> Step(float input) {
        // The offset keeps the dying echo out of the denormal range, where arithmetic crawls.
        input += 1e-12f;
        // Each diffuser feeds its output back and subtracts part of it again, which spreads a
        // click over time but leaves the level of each frequency as it was.
        for (Delay& diffuser : _diffusers) {
            const float fed = input + kDiffusion * diffuser.Oldest();
            input = diffuser.Oldest() - kDiffusion * fed;
            diffuser.Push(fed);
        }
        float sum = 0;
        // Mixing in the previous value dulls the echo a little on each pass, so high tones die
        // first. All lines must be read before the next loop pushes, because each one needs the
        // full sum.
        for (Line& line : _lines)
            sum += line.dulled = std::lerp(line.dulled, line.gain * line.delay.Oldest(), kBrightness);
        std::array<float, 2> output{};
        for (size_t i = 0; i < _lines.size(); ++i) {
            output[i % 2] += (i % 4 < 2 ? 0.5f : -0.5f) * _lines[i].dulled;
            // Feeds the lines into one another without changing the total energy. If one of the
            // eight holds 1 and the rest 0, it gets 0.75 and the others -0.25, whose squares again
            // add up to 1.
            _lines[i].delay.Push(input + _lines[i].dulled - 2 * sum / static_cast<float>(_lines.size()));
        }
        return output;
    }

private:
    static constexpr float kDiffusion = 0.65f;
    static constexpr float kBrightness = 0.6f;

    struct Line {
        Delay delay;
        float gain;
        float dulled = 0;
    };

    std::vector<Delay> _diffusers;
    std::vector<Line> _lines;
};

class VorbisEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&_info);
        if (vorbis_encode_init_vbr(&_info, 2, kSampleRate, kVorbisQuality) != 0)
            throw std::runtime_error("no Vorbis encoder");
        vorbis_comment_init(&_comment);
        vorbis_analysis_init(&_state, &_info);
        vorbis_block_init(&_state, &_block);
        ogg_stream_init(&_stream, 1);
        std::array<ogg_packet, 3> headers{};
        vorbis_analysis_headerout(&_state, &_comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) ogg_stream_packetin(&_stream, &header);
        // Flushing closes the page, so that the audio starts on a page of its own, as Ogg Vorbis
        // requires.
        TakePages(ogg_stream_flush);
    }

    ~VorbisEncoder() {
        ogg_stream_clear(&_stream);
        vorbis_block_clear(&_block);
        vorbis_dsp_clear(&_state);
        vorbis_comment_clear(&_comment);
        vorbis_info_clear(&_info);
    }

    /// No samples mark the end.
    void Write(std::span<const float> samples) {
        const auto frames = static_cast<int>(samples.size() / 2);
        // The encoder wants one array per channel, so the interleaved samples are split. Writing 0
        // frames tells it that the stream is over.
        float** channels = vorbis_analysis_buffer(&_state, frames);
        for (size_t i = 0; i < samples.size(); ++i) channels[i % 2][i / 2] = samples[i];
        vorbis_analysis_wrote(&_state, frames);
        // The encoder gathers samples until a block is full, so one call may yield no packet or
        // several.
        while (vorbis_analysis_blockout(&_state, &_block) == 1) {
            vorbis_analysis(&_block, nullptr);
            vorbis_bitrate_addblock(&_block);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&_state, &packet) == 1;)
                ogg_stream_packetin(&_stream, &packet);
        }
        TakePages(ogg_stream_pageout);
    }

    const std::string& Bytes() const { return _bytes; }

private:
    // A page points into memory owned by the stream, so its bytes are copied before the next one
    // is fetched.
    void TakePages(int (*next)(ogg_stream_state*, ogg_page*)) {
        for (ogg_page page; next(&_stream, &page) != 0;) {
            _bytes.append(page.header, page.header + page.header_len).append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info _info{};
    vorbis_comment _comment{};
    vorbis_dsp_state _state{};
    vorbis_block _block{};
    ogg_stream_state _stream{};
    std::string _bytes;
};

}  // namespace

void Recording::Add(std::span<const float> mono, size_t frame, float gain, float pan, float reverb) {
    _send.resize(std::max(_send.size(), frame + mono.size()));
    _samples.resize(2 * _send.size());
    // Maps pan -1 to 1 onto a quarter turn. In the centre both sides get about 0.707, which keeps
    // the power the same wherever the note sits.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * std::numbers::pi_v<float> / 4;
    const float left = gain * std::cos(angle);
    const float right = gain * std::sin(angle);
    for (const float sample : mono) {
        _samples[2 * frame] += left * sample;
        _samples[2 * frame + 1] += right * sample;
        _send[frame++] += gain * reverb * sample;
    }
}

void Recording::Finish(size_t frames, double seconds) {
    // Cuts what lies beyond `frames` or pads with silence, in which the echo can ring out.
    _send.resize(frames);
    _samples.resize(2 * frames);
    Room room(seconds);
    for (size_t frame = 0; frame < frames; ++frame) {
        const auto [left, right] = room.Step(_send[frame]);
        _samples[2 * frame] += left;
        _samples[2 * frame + 1] += right;
    }
}

float Recording::Peak() const {
    return std::accumulate(_samples.begin(), _samples.end(), 0.0f,
                           [](float peak, float sample) { return std::max(peak, std::abs(sample)); });
}

// The root mean square of the loudest eighth of a second, both channels together, found with a
// sliding sum. A shorter recording is still divided by the full window, so a brief click counts as
// quiet.
float Recording::Loudness() const {
    constexpr size_t kWindow = 2 * kLoudnessWindow;
    double energy = 0;
    double most = 0;
    for (size_t i = 0; i < _samples.size(); ++i) {
        energy += _samples[i] * _samples[i];
        if (i >= kWindow) energy -= _samples[i - kWindow] * _samples[i - kWindow];
        most = std::max(most, energy);
    }
    return static_cast<float>(std::sqrt(most / kWindow));
}

void Recording::Amplify(float gain) {
    for (float& sample : _samples) sample *= gain;
}

// Drops the quiet tail but stops at 400 frames, then fades out the end. The last frame is
// multiplied by 0, the one before by 1/400, and so on up to 399/400, so the sound ends without a
// click.
void Recording::Trim() {
    while (Frames() > kFadeOutFrames && std::abs(_samples.back()) < kInaudible) _samples.resize(_samples.size() - 2);
    for (size_t i = 0; i < std::min(2 * kFadeOutFrames, _samples.size()); ++i)
        _samples.rbegin()[static_cast<ptrdiff_t>(i)] *= static_cast<float>(i / 2) / kFadeOutFrames;
}

std::string Recording::ToVorbis() const {
    VorbisEncoder encoder;
    for (size_t at = 0; at < _samples.size(); at += kVorbisBlock) {
        encoder.Write(std::span(_samples).subspan(at, std::min(kVorbisBlock, _samples.size() - at)));
    }
    // Makes the encoder hand over the samples it still holds and close the last page; the bytes
    // are complete only after this.
    encoder.Write({});
    return encoder.Bytes();
}

}  // namespace veltrune::pack
