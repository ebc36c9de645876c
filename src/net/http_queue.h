#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "net/crypto.h"
#include "net/http_manager.h"
#include "shared/php_define.h"

namespace veltrune {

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
    void Publish(HttpData& call, ServerReturnCode code, std::string text);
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
