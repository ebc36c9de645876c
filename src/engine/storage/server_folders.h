#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace veltrune {

/// A data folder keeps an account on each server that it plays on, and with each account whatever came from that
/// server: tables, downloads, saved battles. The folder itself holds the account of the server that it carries; every
/// other server's lives in "Servers/" under a name made from that server's public key.
///
/// A folder that played only on other servers before they were kept apart holds that account itself: the first of
/// them to come back takes it. "Servers/Owner" names the server whose account the folder itself holds, once that is
/// known.
class ServerFolders {
public:
    /// Whether the server of the data folder `ownServer` keeps the account held in the player's folder `folder`;
    /// true when that cannot be told.
    using KeepsAccount =
        std::function<bool(const std::filesystem::path& ownServer, const std::filesystem::path& folder)>;

    /// `folder` is the player's folder, and `ownServer` the data folder of the server it carries, which may not have
    /// run yet. An empty `serverKey` stands for that server, as does its own key. An account that the folder held
    /// before accounts were kept apart is the own server's only if `ownServerKeeps` it. Makes nothing but the record
    /// of an owner, and for a server met for the first time a copy of the folder's options, which belong to the
    /// device.
    static std::filesystem::path Choose(const std::filesystem::path& folder, const std::filesystem::path& ownServer,
                                        const std::string& serverKey, const KeepsAccount& ownServerKeeps);
    /// The name under "Servers/" of the folder for the server of this public key.
    static std::string NameFor(const std::string& serverKey);
};

}  // namespace veltrune
