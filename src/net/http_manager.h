#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/action.h"
#include "engine/base/json.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"

namespace veltrune {

class CommonButtonPopup;
class HttpQueue;
struct HttpData;

/// The client of the game's API. Calls go out one at a time, in order; a failure is shown to the player here,
/// and drops the calls behind it.
class HttpManager : public Singleton<HttpManager> {
public:
    enum class CallbackKind {
        kSync,   ///< The reply handler runs on the main thread.
        kAsync,  ///< It runs on the reply worker.
    };
    /// Returning false, or throwing, fails the call. An empty handler accepts every reply.
    using HttpCallback = std::function<bool(const Json&)>;

    HttpManager();
    ~HttpManager();

    /// Any thread may post. `errorCallback` runs on the main thread at every failure, even one that is then retried.
    void Post(std::string url, Json param, HttpCallback callback = {}, Action errorCallback = {},
              CallbackKind kind = CallbackKind::kSync);
    void Post(std::string url, HttpCallback callback = {}, Action errorCallback = {},
              CallbackKind kind = CallbackKind::kSync);
    /// Posts under the loading mark, which goes just before the handler runs, or when the call is dropped.
    void PostWithLoading(std::string url, Json param, HttpCallback callback, Action errorCallback = {});

    bool IsWait() const;
    bool IsProc() const;
    bool IsError() const;
    /// Forgets a queue that a call given up elsewhere left failed, for a scene whose layout would otherwise wait for
    /// it for ever; one still on its way (a battle's interruption, say) is let finish.
    static void ForgetFailure();

    /// The main thread's pump, once a frame.
    void Update();

    static void AddCommonParam(Json& param);

private:
    /// False while no screen runs: calls then show no mark and no message.
    static bool HasScreen();
    void ResponseCodeError(const HttpData& call);
    /// Holds the queue under a message that says `_retryText`, until the player retries or gives up.
    void OfferRetry();

    /// Shared with the workers, which may outlive this object.
    std::shared_ptr<HttpQueue> _queue;
    Ref<CommonButtonPopup> _retryMessage;
    /// What the retry's message says, for as long as the queue waits.
    std::string _retryText;
};

}  // namespace veltrune
