#include "server/server_keys.h"

#include <system_error>

#include "engine/base/json.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"

namespace veltrune::server {
namespace {

void WriteKeys(const std::filesystem::path& file, const crypto::RsaKey& signingKey, const crypto::Credentials& root) {
    const Json keys = {{"signing_key", signingKey.PrivatePem()},
                       {"root_certificate", root.certificate},
                       {"root_key", root.privateKey}};
    // A link never replaces a file: of servers that start together, the first one's keys hold for all.
    const std::filesystem::path draft = file.parent_path() / crypto::NewGuid();
    try {
        files::Write(draft, keys.dump(), files::Access::kOwnerOnly);
    } catch (const std::system_error& error) {
        // The draft's name would mean nothing to whoever reads the line.
        throw std::system_error(error.code(), "cannot write " + file.string());
    }
    std::error_code error;
    std::filesystem::create_hard_link(draft, file, error);
    if (error && !std::filesystem::exists(file)) std::filesystem::rename(draft, file);
    std::filesystem::remove(draft);
}

void CreateKeys(const std::filesystem::path& file) {
    WriteKeys(file, crypto::RsaKey::Generate(), crypto::MakeRootCertificate("Veltrune local server"));
}

}  // namespace

UnreadableKeys::UnreadableKeys(std::filesystem::path file)
    : DamagedFile(file, "cannot read the keys in " + file.string()) {}

ServerKeys ServerKeys::LoadOrCreate(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "keys.json";
    if (!std::filesystem::exists(file)) CreateKeys(file);
    if (!std::filesystem::is_regular_file(file)) throw UnreadableKeys(file);
    const std::optional<Json> keys = ParseJson(files::Read(file).value_or(""));
    if (!keys || !keys->is_object()) throw UnreadableKeys(file);
    try {
        return {crypto::RsaKey::FromPrivatePem(TextAt(*keys, "signing_key")),
                {TextAt(*keys, "root_certificate"), TextAt(*keys, "root_key")}};
    } catch (const std::exception&) {
        throw UnreadableKeys(file);
    }
}

void ServerKeys::Keep(const std::filesystem::path& folder) const {
    const std::filesystem::path file = folder / "keys.json";
    if (std::filesystem::exists(file)) return;
    std::filesystem::create_directories(folder);
    WriteKeys(file, signingKey, root);
}

}  // namespace veltrune::server
