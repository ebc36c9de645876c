#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/json.h"
#include "server/guards/call_replies.h"
#include "server/guards/log_limit.h"
#include "server/guards/server_lock.h"
#include "server/guards/slow_work.h"
#include "server/http_message.h"
#include "shared/php_define.h"

namespace veltrune::server {

class Context;
struct ApiRoute;
struct FormRoute;
struct Refusal;

/// A misbehaviour that a test asks of the server.
struct Fault {
    /// A properly signed reply with this return code.
    static Fault Code(ServerReturnCode code, std::string text = {}) { return {.code = code, .text = std::move(text)}; }
    /// A successful, properly signed reply with this payload.
    static Fault Payload(const Json& payload) { return {.text = DumpJson(payload)}; }
    /// Exactly this body.
    static Fault Raw(std::string body, int status = 200) {
        return {.reply = HttpReply{.status = status, .body = std::move(body)}};
    }
    /// No answer at all.
    static Fault Stall() { return {.reply = HttpReply{.isWithheld = true}}; }
    /// The call is handled, and then no answer goes back: its reply is lost on the way. A refusal still goes back.
    static Fault LoseReply() { return {.reply = HttpReply{.isWithheld = true}, .isApplied = true}; }
    /// The call is handled, and then its connection is reset before a byte of the reply has gone.
    static Fault Reset() { return {.reply = HttpReply{.isReset = true}, .isApplied = true}; }
    /// The call is handled, and its reply is cut off halfway by a reset.
    static Fault CutShort() { return {.reply = HttpReply{.isCutShort = true}, .isApplied = true}; }
    /// A long reply that comes a byte at a time, so that the connection is never silent for long.
    static Fault Trickle(std::chrono::milliseconds pace) {
        return {.reply = HttpReply{.body = std::string(4096, ' '), .tricklePace = pace}};
    }
    /// The true reply, lengthened by `blanks` spaces and sent `step` bytes each `pace`: a large reply on a slow line.
    static Fault Slow(std::chrono::milliseconds pace, size_t step, size_t blanks) {
        return {.slow = Pacing{.pace = pace, .step = step, .blanks = blanks}};
    }

    struct Pacing {
        std::chrono::milliseconds pace;
        size_t step;
        size_t blanks;
    };

    ServerReturnCode code = ServerReturnCode::kSuccess;
    std::string text;
    std::optional<HttpReply> reply;
    /// The request is handled as usual before the reply is spoiled.
    bool isApplied = false;
    std::optional<Pacing> slow;
};

struct RequestRecord {
    std::string host;
    std::string path;
    std::string userAgent;
    /// The payload or the query; null when it could not be read.
    Json param;
    /// The payload of a successful API reply.
    Json reply;
};

/// Takes a request to its handler, inside a transaction, and wraps the result.
/// The handler and all that it uses run under the server's lock, one request at a time; opening and signing envelopes,
/// which take most of a request's time, refusing what fails its checks, and a handler's `SlowWork`, run beside other
/// requests.
/// Everything here but `RunApi` is safe on any thread.
class Dispatcher {
public:
    Dispatcher(Context& context, ServerLock& lock) : _context(context), _lock(lock) {}

    /// Takes the lock for the handler only. A reply with `slowWork` is not the last: see `HttpReply`.
    HttpReply Handle(const HttpRequest& request);
    /// An API call without its envelope, for a caller that holds the lock. A refusal is thrown. `address` is the
    /// caller's, when it came over the network. With `slow`, the handler's slow work is left to the caller: it throws
    /// `SlowWork::Pending`, undone, until that is done.
    Json RunApi(const std::string& path, const Json& param, const std::string& address = {}, SlowWork* slow = nullptr);

    void Inject(const std::string& path, Fault fault);
    /// The paths of the requests that a fault spoiled since the last call, in order.
    std::vector<std::string> TakeSpoiled();
    void RecordRequests();
    std::vector<RequestRecord> Requests();
    /// The path and reason of the last request turned down, for a report of what went wrong.
    std::string LastRefusal();

private:
    /// One request, across the passes of its handler.
    struct Underway {
        RequestRecord record;
        bool isPost;
        std::string address;
        /// The player, once the gate has let the call in.
        uint32_t ownId = 0;
        std::optional<Fault> fault;
        SlowWork slow;

        /// Who the log holds to account for the call: its player once known, else its address; so that one player's
        /// refused calls do not hide another's behind the same address.
        std::string Peer() const;
    };

    /// `answer()`, with a refusal or a failure turned into its reply, and the request recorded once it is answered.
    HttpReply Settle(const std::shared_ptr<Underway>& call, const std::function<HttpReply()>& answer);
    HttpReply Answer(const HttpRequest& request, const std::shared_ptr<Underway>& call);
    /// A pass of an API call's handler.
    HttpReply Pass(const std::shared_ptr<Underway>& call);
    /// `RunApi` without the route's `finish`, which needs no lock. `param` goes into the call and comes back however
    /// the handler ends, for the caller to let go outside the lock. `admitted`, if given, learns the player as soon as
    /// the gate has let the call in. `userAgent` names the installation that the call comes from.
    Json RunHandler(const ApiRoute& route, Json& param, const CallReplies::Print& print, const std::string& address,
                    SlowWork* slow, uint32_t* admitted = nullptr, std::string_view userAgent = {});
    /// Takes the lock, unless the route runs beside others.
    HttpReply RunGet(const std::string& path, const Json& query, const std::string& address);
    HttpReply RunForm(const FormRoute& route, const HttpRequest& request);
    HttpReply Envelope(ServerReturnCode code, const std::string& text) const;
    std::optional<Fault> TakeFault(const std::string& path, bool isPost);

    void NoteRefusal(const std::string& path, const Refusal& refusal, const std::string& peer);

    Context& _context;
    ServerLock& _lock;
    /// Over what follows, which requests note beside the handlers. Never held while waiting for `_lock`.
    std::mutex _notes;
    std::vector<std::pair<std::string, Fault>> _faults;
    std::vector<std::string> _spoiled;
    bool _isRecording = false;
    std::vector<RequestRecord> _requests;
    std::string _lastRefusal;
    LogLimit _log;
};

}  // namespace veltrune::server
