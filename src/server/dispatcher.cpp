#include "server/dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/storage/storage_errors.h"
#include "engine/transport/https.h"
#include "server/api.h"
#include "server/guards/call_replies.h"
#include "server/player/installations.h"

namespace veltrune::server {
namespace {

constexpr std::string_view kFormField = "data=";
/// A path is the client's own text: the log shows no more of it than a route of ours could need.
constexpr size_t kMostPathShown = 120;
/// Many times the members of any call of the game: a handler looks its members up one by one, under the lock.
constexpr size_t kMostMembers = 64;
constexpr int kInternalError = 500;
constexpr int kInsufficientStorage = 507;

/// A path as the log shows it: one word of plain characters, cut short.
std::string Shown(std::string_view path) { return Plain(https::Escape(path, "/"), kMostPathShown); }

Json ParseQuery(std::string_view target) {
    Json query = Json::object();
    const size_t mark = target.find('?');
    if (mark == std::string_view::npos) return query;
    for (const std::string& pair : Split(target.substr(mark + 1), '&')) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) query[pair.substr(0, equals)] = https::Unescape(pair.substr(equals + 1));
    }
    return query;
}

/// The envelope follows the field's name as it is, without form encoding.
std::string_view EnvelopeOf(std::string_view body) {
    Require(body.starts_with(kFormField), "no envelope");
    return body.substr(kFormField.size());
}

/// What a player is told of a call that the server could not keep for a fault of its disk or folder. The call's
/// transaction was undone, so nothing of it happened. The built-in server's disk is the player's to mend, a shared
/// server's its operator's. Sent on the channel that also tells of maintenance, whose text every client shows as it
/// stands.
const char* StorageNotice(std::error_code error) {
    if (files::IsOutOfRoom(error)) {
        return "サーバーの空き容量が足りないため、#n保存できませんでした。#n"
               "この操作は行われていません。#n#n"
               "空き容量を増やしてから#nもう一度お試しください。#n"
               "共有のサーバーでは管理者にお伝えください。";
    }
    if (files::IsWriteRefused(error)) {
        return "サーバーのデータフォルダに#n書き込めないため、保存できませんでした。#n"
               "この操作は行われていません。#n#n"
               "フォルダの書き込み権限を確かめてから#nもう一度お試しください。#n"
               "共有のサーバーでは管理者にお伝えください。";
    }
    return nullptr;
}

}  // namespace

HttpReply Dispatcher::Handle(const HttpRequest& request) {
    const auto call = std::make_shared<Underway>(
        Underway{.record = {request.host, request.target.substr(0, request.target.find('?')), request.userAgent},
                 .isPost = request.isPost,
                 .address = request.address});
    return Settle(call, [&] { return Answer(request, call); });
}

HttpReply Dispatcher::Settle(const std::shared_ptr<Underway>& call, const std::function<HttpReply()>& answer) {
    const std::string& path = call->record.path;
    const bool isPost = call->isPost;
    HttpReply reply;
    try {
        reply = answer();
    } catch (const Refusal& refusal) {
        NoteRefusal(path, refusal, call->Peer());
        reply = isPost ? Envelope(refusal.code, refusal.text) : HttpReply{.status = 404};
    } catch (const std::system_error& error) {
        _log.Error(call->Peer(), "The server failed on {} from {}: {}", Shown(path), call->Peer(), Plain(error.what()));
        const char* notice = StorageNotice(error.code());
        if (isPost && notice) {
            reply = Envelope(ServerReturnCode::kMainte, notice);
        } else {
            reply = isPost ? Envelope(ServerReturnCode::kConnectError, {}) : HttpReply{.status = kInternalError};
        }
    } catch (const std::exception& error) {
        _log.Error(call->Peer(), "The server failed on {} from {}: {}", Shown(path), call->Peer(), Plain(error.what()));
        reply = isPost ? Envelope(ServerReturnCode::kConnectError, {}) : HttpReply{.status = kInternalError};
    }
    if (reply.slowWork) {
        reply.then = [this, call] { return Settle(call, [&] { return Pass(call); }); };
        return reply;
    }
    const std::scoped_lock lock(_notes);
    if (_isRecording) _requests.push_back(std::move(call->record));
    return reply;
}

HttpReply Dispatcher::Answer(const HttpRequest& request, const std::shared_ptr<Underway>& call) {
    RequestRecord& record = call->record;
    if (const FormRoute* form = request.isPost ? Routes::FindForm(record.path) : nullptr) {
        const std::scoped_lock lock(_lock);
        return RunForm(*form, request);
    }
    record.param = request.isPost ? _context.OpenEnvelope(EnvelopeOf(request.body)) : ParseQuery(request.target);
    call->fault = TakeFault(record.path, request.isPost);
    const std::optional<Fault>& fault = call->fault;
    if (fault && !fault->isApplied && !fault->slow) {
        return fault->reply ? *fault->reply : Envelope(fault->code, fault->text);
    }
    if (!request.isPost) return RunGet(record.path, record.param, request.address);
    return Pass(call);
}

HttpReply Dispatcher::Pass(const std::shared_ptr<Underway>& call) {
    RequestRecord& record = call->record;
    const ApiRoute* route = Routes::FindApi(record.path);
    Require(route != nullptr, "no such path");
    // A call may be as large as a body: what is made of all of it is made, and let go, outside the lock.
    const CallReplies::Print print = CallReplies::PrintOf(route->path, record.param);
    Json param = record.param;
    if (call->slow.HasRun() && call->slow.LetsOthersGoFirst()) {
        _lock.LockAfterOthers();
    } else {
        _lock.lock();
    }
    std::unique_lock lock(_lock, std::adopt_lock);
    Json reply;
    try {
        reply = RunHandler(*route, param, print, call->address, &call->slow, &call->ownId, record.userAgent);
    } catch (const SlowWork::Pending&) {
        return {.slowWork = [call] { call->slow.Run(); }};
    }
    lock.unlock();
    if (route->finish) reply = route->finish(_context, std::move(reply));
    const std::optional<Fault>& fault = call->fault;
    HttpReply envelope = Envelope(ServerReturnCode::kSuccess, DumpJson(reply));
    record.reply = std::move(reply);
    // A reply that is lost on its way is made all the same: the call has been applied.
    if (fault && fault->isApplied) {
        if (!fault->reply->isCutShort) return *fault->reply;
        envelope.isCutShort = true;
        return envelope;
    }
    if (fault) {
        // Blanks after the envelope leave it as it reads.
        envelope.body.append(fault->slow->blanks, ' ');
        envelope.tricklePace = fault->slow->pace;
        envelope.trickleStep = fault->slow->step;
    }
    return envelope;
}

Json Dispatcher::RunApi(const std::string& path, const Json& param, const std::string& address, SlowWork* slow) {
    const ApiRoute* route = Routes::FindApi(path);
    Require(route != nullptr, "no such path");
    Json members = param;
    Json reply = RunHandler(*route, members, CallReplies::PrintOf(route->path, param), address, slow);
    return route->finish ? route->finish(_context, std::move(reply)) : reply;
}

Json Dispatcher::RunHandler(const ApiRoute& route, Json& param, const CallReplies::Print& print,
                            const std::string& address, SlowWork* slow, uint32_t* admitted,
                            std::string_view userAgent) {
    Require(param.size() <= kMostMembers, "the call has too many members");
    Database::Transaction transaction(_context.db);
    Call call{.server = _context,
              .db = _context.db,
              .now = _context.Now(),
              .param = std::move(param),
              .address = address,
              .slow = slow};
    // However the handler ends, the members go back to the caller, to be let go there.
    try {
        if (route.access != Access::kAnyone) Gate::Admit(call, route.access);
        if (admitted) *admitted = call.ownId;
        Installations::Note(call, userAgent);
        const CallReplies replies(call, route.path, print);
        std::optional<Json> reply = replies.Find();
        if (!reply) {
            reply = route.handler(call);
            if (reply->is_null()) reply = Json::object();
            replies.Keep(*reply);
        }
        transaction.Commit();
        param = std::move(call.param);
        return std::move(*reply);
    } catch (...) {
        param = std::move(call.param);
        throw;
    }
}

HttpReply Dispatcher::RunGet(const std::string& path, const Json& query, const std::string& address) {
    const GetRoute* route = Routes::FindGet(path);
    Require(route != nullptr, "no such path");
    if (route->isBesideOthers) {
        Call call{.server = _context, .db = _context.db, .now = _context.Now(), .param = query, .address = address};
        Document document = route->handler(call);
        return {.contentType = std::move(document.contentType), .body = std::move(document.body)};
    }
    const std::scoped_lock lock(_lock);
    Database::Transaction transaction(_context.db);
    Call call{.server = _context, .db = _context.db, .now = _context.Now(), .param = query, .address = address};
    Document document = route->handler(call);
    transaction.Commit();
    return {.contentType = std::move(document.contentType), .body = std::move(document.body)};
}

HttpReply Dispatcher::RunForm(const FormRoute& route, const HttpRequest& request) {
    Database::Transaction transaction(_context.db);
    Call call{_context, _context.db, _context.Now(), Json::object()};
    const std::string peer = request.address.empty() ? "within" : request.address;
    try {
        Json reply = route.handler(call, request);
        transaction.Commit();
        return {.contentType = "application/json", .body = DumpJson(reply.is_null() ? Json::object() : reply)};
    } catch (const Refusal& refusal) {
        NoteRefusal(route.path, refusal, peer);
        return {.status = 403, .body = refusal.what()};
    } catch (const std::exception& error) {
        // A form's sender reads only the status: a failure must not reach it as 200, as an envelope would.
        _log.Error(peer, "The server failed on {} from {}: {}", Shown(route.path), peer, Plain(error.what()));
        const auto* failure = dynamic_cast<const std::system_error*>(&error);
        const char* notice = failure ? StorageNotice(failure->code()) : nullptr;
        const bool isOutOfRoom = failure && files::IsOutOfRoom(failure->code());
        return {.status = isOutOfRoom ? kInsufficientStorage : kInternalError,
                .contentType = "text/plain; charset=UTF-8",
                .body = notice ? ReplaceAll(notice, "#n", "") + '\n' : ""};
    }
}

void Dispatcher::Inject(const std::string& path, Fault fault) {
    const std::scoped_lock lock(_notes);
    _faults.emplace_back(path, std::move(fault));
}

std::vector<std::string> Dispatcher::TakeSpoiled() {
    const std::scoped_lock lock(_notes);
    return std::exchange(_spoiled, {});
}

void Dispatcher::RecordRequests() {
    const std::scoped_lock lock(_notes);
    _isRecording = true;
}

std::vector<RequestRecord> Dispatcher::Requests() {
    const std::scoped_lock lock(_notes);
    return _requests;
}

std::string Dispatcher::LastRefusal() {
    const std::scoped_lock lock(_notes);
    return _lastRefusal;
}

std::string Dispatcher::Underway::Peer() const { return PeerName(ownId, address); }

void Dispatcher::NoteRefusal(const std::string& path, const Refusal& refusal, const std::string& peer) {
    _log.Warning(peer, "The server refused {} from {}: {}", Shown(path), peer, Plain(refusal.what()));
    std::string refused = fmt::format("{}: {}", Shown(path), Plain(refusal.what()));
    const std::scoped_lock lock(_notes);
    _lastRefusal = std::move(refused);
}

HttpReply Dispatcher::Envelope(ServerReturnCode code, const std::string& text) const {
    Json envelope = _context.Sign(text);
    envelope["c"] = static_cast<int>(code);
    return {.contentType = "application/json", .body = DumpJson(envelope)};
}

std::optional<Fault> Dispatcher::TakeFault(const std::string& path, bool isPost) {
    const std::scoped_lock lock(_notes);
    const auto found = std::ranges::find_if(
        _faults, [&](const auto& entry) { return entry.first == path || (isPost && entry.first.empty()); });
    if (found == _faults.end()) return std::nullopt;
    Fault fault = std::move(found->second);
    _faults.erase(found);
    _spoiled.push_back(path);
    return fault;
}

}  // namespace veltrune::server
