/*
 * Puts API calls into a shared queue and, once a frame, takes at most one finished outcome from
 * it. A success goes to the call's reply handler, at once or on a worker thread; a failure goes to
 * `ResponseCodeError`, which offers a retry, changes the server or gives the call up. While a
 * retry is on offer, the frame update also sees to it that its message stays on screen.
 */
#include "net/http_manager.h"

#include "engine/base/log.h"
#include "framework/popup/common_popups.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/now_loading.h"
#include "net/account.h"
#include "net/common_define.h"
#include "net/http_queue.h"
#include "net/thread_manager.h"

namespace veltrune {

using HttpState = HttpQueue::HttpState;

HttpManager::HttpManager() : _queue(std::make_shared<HttpQueue>()) {}

HttpManager::~HttpManager() = default;

void HttpManager::Post(std::string url, Json param, HttpCallback callback, Action errorCallback, CallbackKind kind) {
    _queue->Add({std::move(url), std::move(param), std::move(callback), kind, std::move(errorCallback)});
}

void HttpManager::Post(std::string url, HttpCallback callback, Action errorCallback, CallbackKind kind) {
    Post(std::move(url), Json::object(), std::move(callback), std::move(errorCallback), kind);
}

void HttpManager::PostWithLoading(std::string url, Json param, HttpCallback callback, Action errorCallback) {
    // The mark goes up at posting, not when the call's turn comes; without a screen there is none
    // to remove.
    const Action removeMark = [mark = HasScreen() ? NowLoading::Show() : nullptr] {
        if (mark) mark->DestroySceneObject();
    };
    // The mark goes first, so a handler that returns false or throws cannot leave it standing.
    const auto onReply = [removeMark, callback = std::move(callback)](const Json& reply) {
        removeMark();
        return !callback || callback(reply);
    };
    _queue->Add({std::move(url), std::move(param), onReply, CallbackKind::kSync, std::move(errorCallback), removeMark});
}

bool HttpManager::IsWait() const { return _queue->State() == HttpState::kWait; }

bool HttpManager::IsProc() const { return _queue->State() == HttpState::kProc; }

bool HttpManager::IsError() const { return _queue->State() == HttpState::kError; }

void HttpManager::ForgetFailure() {
    // The whole manager is deleted, not just its queue's failed state; a worker that still holds
    // the old queue keeps that alive.
    if (Instance().IsError()) DelInstance();
}

void HttpManager::Update() {
    // A scene change may take the message away unanswered, and the queue would wait for ever.
    if (_queue->State() == HttpState::kTimeout && !_retryMessage) OfferRetry();
    const HttpQueue::CallPointer call = _queue->TakeOutcome();
    if (!call) return;
    if (call->returnCode != ServerReturnCode::kSuccess) {
        Log::Error("{}", FailureLine(call->url, call->returnCode, call->fault));
        return ResponseCodeError(*call);
    }
    // Holds the queue and the call but not `this`, as the manager may be deleted before a worker
    // gets to run it.
    const auto respond = [queue = _queue, call] { queue->Response(call); };
    if (call->callbackKind == CallbackKind::kSync) return respond();
    ThreadManager::Instance().ThreadStart(ThreadManager::ThreadKind::kHttpManagerCallback, respond);
}

bool HttpManager::HasScreen() { return Object::FindComponentInScene<UIRootManager>() != nullptr; }

// Values that `param` already has under these keys are overwritten.
void HttpManager::AddCommonParam(Json& param) {
    param["uuid"] = Account::Uuid();
    param["os_type"] = CommonDefine::kOSType;
}

}  // namespace veltrune
