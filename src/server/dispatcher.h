#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/json.h"
#include "server/http_message.h"
#include "shared/php_define.h"

namespace veltrune::server {

class Context;
struct FormRoute;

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

    ServerReturnCode code = ServerReturnCode::kSuccess;
    std::string text;
    std::optional<HttpReply> reply;
    /// The request is handled as usual before the reply is spoiled.
    bool isApplied = false;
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
class Dispatcher {
public:
    explicit Dispatcher(Context& context) : _context(context) {}

    HttpReply Handle(const HttpRequest& request);
    /// An API call without its envelope. A refusal is thrown. `address` is the caller's, when it came over the network.
    Json RunApi(const std::string& path, const Json& param, const std::string& address = {});

    void Inject(const std::string& path, Fault fault) { _faults.emplace_back(path, std::move(fault)); }
    /// The paths of the requests that a fault spoiled since the last call, in order.
    std::vector<std::string> TakeSpoiled() { return std::exchange(_spoiled, {}); }
    void RecordRequests() { _isRecording = true; }
    const std::vector<RequestRecord>& Requests() const { return _requests; }
    /// The path and reason of the last request turned down, for a report of what went wrong.
    const std::string& LastRefusal() const { return _lastRefusal; }

private:
    HttpReply Answer(const HttpRequest& request, RequestRecord& record);
    HttpReply RunGet(const std::string& path, const Json& query);
    HttpReply RunForm(const FormRoute& route, const HttpRequest& request);
    HttpReply Envelope(ServerReturnCode code, const std::string& text) const;
    std::optional<Fault> TakeFault(const std::string& path, bool isPost);

    Context& _context;
    std::vector<std::pair<std::string, Fault>> _faults;
    std::vector<std::string> _spoiled;
    bool _isRecording = false;
    std::vector<RequestRecord> _requests;
    std::string _lastRefusal;
};

}  // namespace veltrune::server
