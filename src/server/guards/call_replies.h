#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/api.h"

namespace veltrune::server {

/// The first reply to each call that changed a player's data, by the id that the client keeps across the call's
/// retries and the whole call. A call sent again because its reply was lost is answered with that reply and not
/// applied a second time; another call under the same id never gets it.
/// Replies are kept in the call's own transaction, so a change is never stored without its reply.
class CallReplies {
public:
    /// What tells the call from any other: digests of all that it sent, which may be up to a whole body. Made before
    /// the server's lock is taken.
    struct Print {
        /// The call's id, as it came; null for a call without one, from an older client, which is applied each time.
        Json id;
        /// The whole call's digest, by which a repeat is told from another call.
        std::string whole;
        /// The key of the reply's seal.
        std::string seal;
    };
    static Print PrintOf(const std::string& path, const Json& param);

    /// Make it once the sender is known and before the handler runs.
    CallReplies(Call& call, std::string path, const Print& print);

    /// The reply already made to this call.
    std::optional<Json> Find() const;
    /// Keeps `reply` for repeats, if the handler changed anything since this object was made.
    void Keep(const Json& reply) const;

private:
    Call& _call;
    const std::string _path;
    const Print& _print;
    std::optional<std::string> _id;
    /// The sender at the start: 0 for a call open to anyone.
    uint32_t _ownId;
    int64_t _changesBefore;
};

}  // namespace veltrune::server
