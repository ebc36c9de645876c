/*
 * Sends queued API calls one at a time, in the order they were added, and keeps each at the head
 * until its handler accepts the reply or it is dropped. Request starts a worker that runs Send;
 * Exchange encrypts, sends and checks the call, and its Outcome goes either to Publish, for
 * TakeOutcome to pick up, or through HandOver straight to a callback worker. Response runs the
 * handler and then moves on to the next call. The list, the state and _rsa are shared under
 * _mutex, which is released before handlers run or workers start.
 */
#include "net/http_queue.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/storage.h"
#include "engine/storage/storage_errors.h"
#include "engine/transport/https.h"
#include "net/common_define.h"
#include "net/reply_envelope.h"
#include "net/thread_manager.h"
#include "net/user_agent.h"
#include "shared/call_id.h"

namespace veltrune {
namespace {

constexpr char kTag[] = "<color=#550055>HttpManager</color>：";

// What one attempt came to. The text is filled only by OpenReply, with the decoded payload, and
// storageFailure only by RunHandler, together with kStorage.
struct Outcome {
    ServerReturnCode code;
    std::string text = {};
    CallFault fault = CallFault::kNone;
    std::error_code storageFailure = {};
};

Outcome Fail(std::string_view reason, ServerReturnCode code = ServerReturnCode::kError,
             CallFault fault = CallFault::kNone) {
    Log::Warning("{}{}", kTag, reason);
    return {code, {}, fault};
}

/// Lost on its way, a call may still have been applied, and may go through when it is tried again.
Outcome FailInTransport(const https::Response& response) {
    Log::Warning("HttpClient Bad Status : {}", response.error);
    const std::string reason = "Bad Status. Status is " + response.error;
    // A time-out is told by its return code and carries no fault; the other named failures share
    // kError and differ only in the fault.
    switch (response.failure) {
        case https::Failure::kTimeout: return Fail("Request Timeout.", ServerReturnCode::kTimeout);
        case https::Failure::kConnect:
        case https::Failure::kCut: return Fail(reason, ServerReturnCode::kError, CallFault::kCutOff);
        case https::Failure::kTrust: return Fail(reason, ServerReturnCode::kError, CallFault::kTrust);
        case https::Failure::kTrustDates: return Fail(reason, ServerReturnCode::kError, CallFault::kClock);
        case https::Failure::kTooLarge: return Fail(reason, ServerReturnCode::kError, CallFault::kTooLarge);
        default: return Fail(reason);
    }
}

/// A server in trouble, or a machine in front of it, turns calls away for a while; any other status is a fault of the
/// call or of the server, which a retry would only repeat.
Outcome FailWithStatus(int status) {
    Log::Warning("HttpClient Protocol Error : {}", status);
    if (status == 408) return Fail("Request Timeout.", ServerReturnCode::kTimeout);
    // For example, 429 and 503 give kServerTrouble and 404 gives kNone, while 408 has already left
    // above as a time-out.
    const bool isPassing = status == 429 || (status >= 500 && status < 600);
    return Fail(fmt::format("HTTP status {}.", status), ServerReturnCode::kError,
                isPassing ? CallFault::kServerTrouble : CallFault::kNone);
}

// Decides which system errors from a handler count as the disk's doing; one outside this set ends
// as a plain kError.
bool IsStorageFault(std::error_code error) {
    return files::IsOutOfRoom(error) || files::IsWriteRefused(error) || error == std::errc::io_error;
}

Outcome OpenReply(const std::string& body, const RSACrypto& rsa) {
    const std::optional<ReplyEnvelope> envelope = ReplyEnvelope::Read(body);
    if (!envelope) return Fail("Response Format Error.");
    // Without a payload or a signature there is nothing to verify, so only the code is passed on.
    // A success code becomes a failure here, because a handler would have no reply to work on.
    if (envelope->payload.empty() || envelope->signature.empty())
        return envelope->code == ServerReturnCode::kSuccess ? Fail("Response is empty.") : Outcome{envelope->code};
    // The signature covers the Base64 text as it arrived, so it is checked before the payload is
    // decoded.
    if (!rsa.Verify(envelope->payload, envelope->signature)) return Fail("Decrypt Error.");
    Log::Info("<color=#550055>HttpManager Recieve</color>：");
    return {envelope->code, crypto::Base64Decode(envelope->payload)};
}

Outcome Exchange(const HttpData& call, const RSACrypto& rsa, const std::string& userAgent) {
    if (Storage::IsDataFolderGone())
        return Fail("The data folder is gone.", ServerReturnCode::kError, CallFault::kFolderGone);
    // A copy, so that a retry starts again from the caller's own parameters and gets the common
    // ones afresh, while the id stays the same.
    Json param = call.param;
    HttpManager::AddCommonParam(param);
    param[kCallIdKey] = call.id;
    const std::string& url = call.url;
    Log::Info("<color=#550055>HttpManager Request</color>：{}", url);
    const https::Response response = https::Send({.url = CommonDefine::GetServerUrl(url),
                                                  .userAgent = userAgent,
                                                  .form = "data=" + DumpJson(rsa.Encrypt(DumpJson(param))),
                                                  .stop = ThreadManager::StopToken()});
    // A failed transport is looked at first, since it leaves no status or body worth judging.
    if (response.failure != https::Failure::kNone) return FailInTransport(response);
    if (!response.IsOk()) return FailWithStatus(response.status);
    if (response.body.empty()) return Fail("Response is empty.");
    return OpenReply(response.body, rsa);
}

/// A failed handler's outcome: the device's own disk is at fault, or the handler refused the reply.
Outcome RunHandler(const HttpData& call) {
    try {
        const std::optional<Json> reply = ParseJson(call.responseData);
        // An array passes as well as an object; a bare number, string or null does not.
        if (!reply || !reply->is_structured()) throw FormatError("the reply is not a JSON object");
        // A call without a callback succeeds as soon as its reply parses.
        if (!call.callback || call.callback(*reply)) return {ServerReturnCode::kSuccess};
        Log::Warning("{}Callback Error.", kTag);
    } catch (const std::system_error& error) {
        // The reply was good; the player can make room and try again.
        if (IsStorageFault(error.code())) {
            Log::Warning("{}Callback Error {}", kTag, error.what());
            return {ServerReturnCode::kError, {}, CallFault::kStorage, error.code()};
        }
        Log::Error("{}Callback Error {}", kTag, error.what());
    } catch (const std::exception& error) {
        Log::Error("{}Callback Error {}", kTag, error.what());
    }
    return {ServerReturnCode::kError};
}

// The switch has no default, so a compiler can point out a new fault that lacks a note; the last
// return serves values outside the enum.
std::string_view FaultNote(CallFault fault) {
    switch (fault) {
        case CallFault::kNone: return "";
        case CallFault::kCutOff: return ", cut off on its way";
        case CallFault::kTrust: return ", cut off on its way: the server's certificate refused";
        case CallFault::kServerTrouble: return ", cut off on its way: the server in trouble";
        case CallFault::kClock: return ", the certificate's dates refused";
        case CallFault::kStorage: return ", not kept by the device";
        case CallFault::kTooLarge: return ", refused for its length";
        case CallFault::kFolderGone: return ", not sent: the data folder is gone";
    }
    return "";
}

}  // namespace

std::string FailureLine(std::string_view url, ServerReturnCode code, CallFault fault) {
    // With "/a.php", a code of -1 and kTooLarge this gives "/a.php failed with return code -1,
    // refused for its length".
    return fmt::format("{} failed with return code {}{}", url, static_cast<int>(code), FaultNote(fault));
}

HttpQueue::HttpState HttpQueue::State() const {
    const std::scoped_lock lock(_mutex);
    return _state;
}

void HttpQueue::Add(HttpData call) {
    call.id = crypto::NewGuid();
    std::unique_lock lock(_mutex);
    _httpDataList.push_back(std::make_shared<HttpData>(std::move(call)));
    // Only a call that finds the list empty starts a send; the others wait until Response reaches
    // them. The lock is released first because Request takes the same mutex, which is not
    // recursive.
    if (_httpDataList.size() > 1) return;
    lock.unlock();
    Request();
}

HttpQueue::CallPointer HttpQueue::TakeOutcome() {
    const std::scoped_lock lock(_mutex);
    if (_state != HttpState::kProc || _httpDataList.empty()) return nullptr;
    const CallPointer& head = _httpDataList.front();
    // The flag is read and cleared under one lock, so two callers cannot both get the same
    // outcome.
    return std::exchange(head->hasOutcome, false) ? head : nullptr;
}

void HttpQueue::Response(const CallPointer& call) {
    // A failure leaves the call at the head and publishes a new outcome for it, so the main thread
    // learns of a failed handler just as it does of a failed send, and Request can send the call
    // again.
    if (Outcome failure = RunHandler(*call); failure.code != ServerReturnCode::kSuccess) {
        return Publish(*call, failure.code, {}, failure.fault, failure.storageFailure);
    }
    std::unique_lock lock(_mutex);
    // Dropped while its handler ran: the calls queued since are not its to send.
    if (_httpDataList.empty() || _httpDataList.front() != call) return;
    _httpDataList.pop_front();
    if (_httpDataList.empty()) {
        _state = HttpState::kWait;
        return;
    }
    lock.unlock();
    Request();
}

void HttpQueue::Suspend() {
    const std::scoped_lock lock(_mutex);
    // Neither the list nor a running worker is touched. Outside kProc TakeOutcome returns nothing
    // and HandOver declines, until Request sets kProc again.
    _state = HttpState::kTimeout;
}

void HttpQueue::Request() {
    std::unique_lock lock(_mutex);
    if (_httpDataList.empty()) return;
    _state = HttpState::kProc;
    const CallPointer call = _httpDataList.front();
    // Copied under the lock, since DropFrom may replace _rsa while the worker runs; the request
    // and the check of its reply thus use the same copy.
    const RSACrypto rsa = _rsa;
    lock.unlock();
    // The worker shares ownership of the queue and the call, so both outlive it even when the call
    // is dropped meanwhile. shared_from_this requires the queue itself to be held by a shared_ptr.
    ThreadManager::Instance().ThreadStart(
        ThreadManager::ThreadKind::kHttpManager,
        [self = shared_from_this(), call, rsa, userAgent = UserAgent::MakeUserAgent()] {
            self->Send(call, rsa, userAgent);
        });
}

void HttpQueue::DropAll() { DropFrom(0); }

// With a head in place the state and _rsa stay as they are; on an empty list this does the same as
// DropAll.
void HttpQueue::DropAllButHead() { DropFrom(1); }

void HttpQueue::Send(const CallPointer& call, const RSACrypto& rsa, const std::string& userAgent) {
    // Starts as an error, so that an exception caught below still publishes an outcome and the
    // head is not left waiting for one.
    Outcome outcome{ServerReturnCode::kError};
    try {
        outcome = Exchange(*call, rsa, userAgent);
    } catch (const std::exception& error) {
        Log::Warning("<color=#550055>HttpManager Exception</color>：{}", error.what());
    }
    if (outcome.code == ServerReturnCode::kSuccess && call->callbackKind == HttpManager::CallbackKind::kAsync) {
        // Its handler needs nothing of the main thread, whose next frame may be most of a frame away: a chain of such
        // calls, as the tables at log-in are, would wait that long for each.
        if (HandOver(call, std::move(outcome.text))) return;
    }
    Publish(*call, outcome.code, std::move(outcome.text), outcome.fault);
}

bool HttpQueue::HandOver(const CallPointer& call, std::string text) {
    {
        const std::scoped_lock lock(_mutex);
        if (_state != HttpState::kProc || _httpDataList.empty() || _httpDataList.front() != call) return false;
        // hasOutcome is left alone, so TakeOutcome does not give the same success to the main
        // thread as well.
        call->returnCode = ServerReturnCode::kSuccess;
        call->responseData = std::move(text);
        call->fault = CallFault::kNone;
    }
    ThreadManager::Instance().ThreadStart(ThreadManager::ThreadKind::kHttpManagerCallback,
                                          [self = shared_from_this(), call] { self->Response(call); });
    return true;
}

void HttpQueue::Publish(HttpData& call, ServerReturnCode code, std::string text, CallFault fault,
                        std::error_code storageFailure) {
    // The flag is set under the same lock as the fields it announces, so TakeOutcome cannot see
    // half an outcome.
    const std::scoped_lock lock(_mutex);
    call.returnCode = code;
    call.responseData = std::move(text);
    call.fault = fault;
    call.storageFailure = storageFailure;
    call.hasOutcome = true;
}

void HttpQueue::DropFrom(size_t index) {
    std::unique_lock lock(_mutex);
    // The min keeps the iterator inside the list: index 1 gives 0 for an empty list, and 1 for
    // three calls, of which two are then dropped.
    const auto first = _httpDataList.begin() + static_cast<ptrdiff_t>(std::min(index, _httpDataList.size()));
    // Copied out before the erase, so that onDropped runs without the lock and may itself call
    // into the queue.
    const std::vector<CallPointer> dropped(first, _httpDataList.end());
    _httpDataList.erase(first, _httpDataList.end());
    if (_httpDataList.empty()) {
        _rsa = RSACrypto();
        _state = HttpState::kError;
    }
    lock.unlock();
    for (const CallPointer& call : dropped) Call(call->onDropped);
}

}  // namespace veltrune
