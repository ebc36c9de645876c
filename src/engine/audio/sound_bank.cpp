/*
 * Stores cues as CBOR records, each encrypted on its own inside a bundle, and reads them back on
 * demand. Find decrypts and parses a single cue and remembers it by a weak pointer, so the bank
 * itself keeps no cue alive. Parse checks the numbers that playback relies on before a cue gets
 * out.
 */
#include "engine/audio/sound_bank.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/crypto/crypto.h"

namespace veltrune {

using nlohmann::json;

std::string Cue::Serialise() const {
    json record{{"frames", frames}, {"layers", json::array()}};
    if (loopStart) record["loopStart"] = *loopStart;
    for (const CueLayer& layer : layers) {
        // Audio goes in as a CBOR byte string, since JSON text strings must be valid UTF-8.
        const json data = json::binary({layer.data.begin(), layer.data.end()});
        record["layers"].push_back({{"data", data}, {"control", layer.control}, {"controlValue", layer.controlValue}});
    }
    std::string bytes;
    json::to_cbor(record, bytes);
    return bytes;
}

namespace {

/// A count of frames is a whole number: a float out of range would not even convert.
int64_t FrameCount(const json& value) {
    if (!value.is_number_integer()) throw std::runtime_error("a frame count is not a whole number");
    // Beyond this limit the conversion to a signed count would turn out negative.
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX})
        throw std::runtime_error("a frame count is too large");
    return value.get<int64_t>();
}

float ControlValue(const json& value) {
    const double number = value.is_number() ? value.get<double>() : NAN;
    // Written as a negation so that NaN, for which every comparison is false, is rejected as well;
    // a value that is no number arrives here as NaN.
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        throw std::runtime_error("a control value is no float");
    return static_cast<float>(number);
}

}  // namespace

Cue Cue::Parse(std::string_view bytes) {
    const json record = json::from_cbor(bytes);
    Cue cue{.frames = FrameCount(record.at("frames"))};
    if (record.contains("loopStart")) cue.loopStart = FrameCount(record["loopStart"]);
    const int64_t start = cue.loopStart.value_or(0);
    // Also rejects a cue of 0 frames. The mixer depends on this: a loop point at or past the end
    // would leave Voice::AddTo with no frames to advance by, and its loop would not finish.
    if (start < 0 || start >= cue.frames) throw std::runtime_error("the cue has no frames to play");
    for (const json& layer : record.at("layers")) {
        const json::binary_t& data = layer.at("data").get_binary();
        cue.layers.push_back({{data.begin(), data.end()}, layer.at("control"), ControlValue(layer.at("controlValue"))});
    }
    return cue;
}

std::optional<SoundBank> SoundBank::Open(const std::filesystem::path& path, std::string_view key) {
    std::optional<BundleFile> file = BundleFile::Open(path);
    if (!file) return std::nullopt;
    // Only the hash of the key is kept. Build hashes the key in the same way, so both must change
    // together.
    return SoundBank(std::move(*file), crypto::Md5(key));
}

std::string SoundBank::Build(std::map<std::string, std::string> cues, std::string_view key) {
    for (auto& [name, bytes] : cues) bytes = crypto::AesEncrypt(crypto::Md5(key), bytes);
    return BundleFile::Build(cues);
}

std::string SoundBank::Authentication(std::string_view key) {
    return crypto::AesEncrypt(crypto::Md5(key), "sound banks");
}

std::shared_ptr<const Cue> SoundBank::Find(const std::string& name) {
    if (const auto found = _loaded.find(name); found != _loaded.end()) {
        // Locking both tests the weak pointer and holds the cue, so it cannot be freed between the
        // check and the return.
        if (std::shared_ptr<const Cue> cue = found->second.lock()) return cue;
    }
    const std::optional<std::string> bytes = _file.Read(name);
    if (!bytes) {
        // Named by the bank but gone with its file, as after a cache clear or a removed folder: not a missing cue.
        if (_file.Contains(name)) {
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                    "its bank's file is gone");
        }
        return nullptr;
    }
    // Parsing throws before anything is stored, so a damaged cue leaves no entry and is tried
    // afresh next time.
    auto cue = std::make_shared<const Cue>(Cue::Parse(crypto::AesDecrypt(_cipherKey, *bytes)));
    // Takes the place of an expired entry, if there was one.
    _loaded[name] = cue;
    return cue;
}

std::vector<std::string> SoundBank::LiveCues() const {
    std::vector<std::string> names;
    for (const auto& [name, cue] : _loaded) {
        if (!cue.expired()) names.push_back(name);
    }
    return names;
}

}  // namespace veltrune
