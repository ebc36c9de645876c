#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "net/crypto.h"
#include "net/http_manager.h"
#include "shared/php_define.h"

namespace veltrune {

/// What the device found wrong with a call that it failed itself: the player is told of it, and offered a retry.
/// Each call goes with its id, and the server keeps the reply of one that changed something, so a retry is safe.
enum class CallFault {
    kNone,
    /// Lost on its way: refused, reset or cut short. Like a time-out, it may have been applied, and so may each below.
    kCutOff,
    /// The server's certificate was refused: another server answers, or its keys were made anew.
    kTrust,
    /// Turned away by a server in trouble, or a machine in front of it.
    kServerTrouble,
    /// The server's certificate is not valid at the device's time.
    kClock,
    /// The device could not keep what the reply brought: its disk is full, or refuses the write.
    kStorage,
    /// The reply was longer than the device takes in one piece: a fault of the server, which it may mend.
    kTooLarge,
    /// Not sent: the data folder has gone since the game started, and what the call brought could not be kept.
    kFolderGone,
};

/// The log's line for a call that failed: its path, its code and, where the device failed it, what it found wrong.
/// Tools that spoil calls on purpose expect it.
std::string FailureLine(std::string_view url, ServerReturnCode code, CallFault fault);

/// One API call.
struct HttpData {
    std::string url;
    Json param;
    HttpManager::HttpCallback callback;
    HttpManager::CallbackKind callbackKind = HttpManager::CallbackKind::kSync;
    Action errorCallback;
    /// Takes back what was shown for the call, when the call is given up.
    Action onDropped;

    /// Goes with the call and its every retry, so that a call whose reply was lost is not applied again.
    std::string id;

    ServerReturnCode returnCode = ServerReturnCode::kSuccess;
    std::string responseData;
    /// With -1 or -2, where the device itself failed the call.
    CallFault fault = CallFault::kNone;
    /// Why the disk refused what the reply brought, with `CallFault::kStorage`.
    std::error_code storageFailure;
    /// Set with the outcome, and cleared by whoever takes it up, so that each outcome is handled once.
    bool hasOutcome = false;
};

/// The state of `HttpManager` that the main thread shares with the send and reply workers.
/// Handlers always run outside its lock.
class HttpQueue : public std::enable_shared_from_this<HttpQueue> {
public:
    enum class HttpState { kWait, kProc, kError, kTimeout };
    using CallPointer = std::shared_ptr<HttpData>;

    HttpState State() const;
    void Add(HttpData call);

    /// The head, once for each of its outcomes.
    CallPointer TakeOutcome();
    /// Runs the head's reply handler, and then sends the next call.
    void Response(const CallPointer& call);

    /// Holds the queue while the player decides on a retry.
    void Suspend();
    /// Sends the head, if there is one.
    void Request();
    void DropAll();
    void DropAllButHead();

private:
    void Send(const CallPointer& call, const RSACrypto& rsa, const std::string& userAgent);
    void Publish(HttpData& call, ServerReturnCode code, std::string text, CallFault fault = CallFault::kNone,
                 std::error_code storageFailure = {});
    /// Runs the handler of a successful asynchronous call on the reply worker at once; false when the call is no
    /// longer the head, whose outcome then waits for the main thread.
    bool HandOver(const CallPointer& call, std::string text);
    void DropFrom(size_t index);

    mutable std::mutex _mutex;
    HttpState _state = HttpState::kWait;
    std::deque<CallPointer> _httpDataList;
    RSACrypto _rsa;
};

}  // namespace veltrune
