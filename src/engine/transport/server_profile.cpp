/*
 * Turns a server profile into JSON and back. `Load` has `ReadProfile` read and check the file, and
 * folds whatever goes wrong into one error that names the path. `Save` checks nothing, so a
 * profile that breaks the rules is refused only when it is loaded.
 */
#include "engine/transport/server_profile.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/base/json.h"
#include "engine/crypto/rsa_key.h"
#include "engine/storage/files.h"

namespace veltrune {
namespace {

// Each member must be present, since `at` throws; the default port of `HostSet` never fills a gap.
// The values follow the order of its fields.
HostSet ReadHosts(const Json& json) {
    return {json.at("api"), json.at("resource"), json.at("node_host"), json.at("node_port")};
}

Json WriteHosts(const HostSet& hosts) {
    return {
        {"api", hosts.api}, {"resource", hosts.resource}, {"node_host", hosts.nodeHost}, {"node_port", hosts.nodePort}};
}

ServerProfile ReadProfile(const std::string& path) {
    const auto text = files::Read(path);
    if (!text) throw std::runtime_error("no such readable file");
    const Json json = Json::parse(*text);
    ServerProfile profile{.hosts = ReadHosts(json.at("hosts")),
                          .alternateHosts = ReadHosts(json.at("alternate_hosts")),
                          .rootCertificate = json.at("root_certificate"),
                          .publicKey = json.at("public_key"),
                          .aesKey = json.at("aes_key"),
                          .storeUrl = json.at("store_url")};
    // The one member that may be absent. Absent stays distinct from an offset of 0.
    if (json.contains("utc_offset")) profile.utcOffset = json.at("utc_offset").get<int64_t>();
    crypto::RsaKey::FromPublicXml(profile.publicKey);  // better refused now than at the first request
    if (profile.aesKey.size() != 16) throw std::runtime_error("aes_key must have 16 digits");
    return profile;
}

}  // namespace

ServerProfile ServerProfile::Load(const std::string& path) {
    try {
        // Errors of JSON syntax, of a missing member or of a wrong type arrive here too.
        return ReadProfile(path);
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("cannot use the server profile {}: {}", path, error.what()));
    }
}

void ServerProfile::Save(const std::string& path) const {
    Json json = {{"hosts", WriteHosts(hosts)},
                 {"alternate_hosts", WriteHosts(alternateHosts)},
                 {"root_certificate", rootCertificate},
                 {"public_key", publicKey},
                 {"aes_key", aesKey},
                 {"store_url", storeUrl}};
    // Left out when unknown, because a null would make `ReadProfile` throw.
    if (utcOffset) json["utc_offset"] = *utcOffset;
    files::Write(path, json.dump(2) + "\n");
}

}  // namespace veltrune
