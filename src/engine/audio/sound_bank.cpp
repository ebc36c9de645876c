#include "engine/audio/sound_bank.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/crypto.h"

namespace veltrune {

using nlohmann::json;

std::string Cue::Serialise() const {
    json record{{"frames", frames}, {"layers", json::array()}};
    if (loopStart) record["loopStart"] = *loopStart;
    for (const CueLayer& layer : layers) {
        const json data = json::binary({layer.data.begin(), layer.data.end()});
        record["layers"].push_back({{"data", data}, {"control", layer.control}, {"controlValue", layer.controlValue}});
    }
    std::string bytes;
    json::to_cbor(record, bytes);
    return bytes;
}

Cue Cue::Parse(std::string_view bytes) {
    const json record = json::from_cbor(bytes);
    Cue cue{.frames = record.at("frames")};
    if (record.contains("loopStart")) cue.loopStart = record["loopStart"];
    const int64_t start = cue.loopStart.value_or(0);
    if (start < 0 || start >= cue.frames) throw std::runtime_error("the cue has no frames to play");
    for (const json& layer : record.at("layers")) {
        const json::binary_t& data = layer.at("data").get_binary();
        cue.layers.push_back({{data.begin(), data.end()}, layer.at("control"), layer.at("controlValue")});
    }
    return cue;
}

std::optional<SoundBank> SoundBank::Open(const std::filesystem::path& path, std::string_view key) {
    std::optional<BundleFile> file = BundleFile::Open(path);
    if (!file) return std::nullopt;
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
        if (std::shared_ptr<const Cue> cue = found->second.lock()) return cue;
    }
    const std::optional<std::string> bytes = _file.Read(name);
    if (!bytes) return nullptr;
    auto cue = std::make_shared<const Cue>(Cue::Parse(crypto::AesDecrypt(_cipherKey, *bytes)));
    _loaded[name] = cue;
    return cue;
}

}  // namespace veltrune
