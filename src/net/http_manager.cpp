#include "net/http_manager.h"

#include "engine/base/log.h"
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
    // TODO: show the loading mark.
    Post(std::move(url), std::move(param), std::move(callback), std::move(errorCallback));
}

bool HttpManager::IsWait() const { return _queue->State() == HttpState::kWait; }

bool HttpManager::IsProc() const { return _queue->State() == HttpState::kProc; }

bool HttpManager::IsError() const { return _queue->State() == HttpState::kError; }

void HttpManager::Update() {
    const HttpQueue::CallPointer call = _queue->TakeOutcome();
    if (!call) return;
    if (call->returnCode != ServerReturnCode::kSuccess) {
        Log::Error("{} failed with return code {}", call->url, static_cast<int>(call->returnCode));
        return ResponseCodeError(*call);
    }
    const auto respond = [queue = _queue, call] { queue->Response(call); };
    if (call->callbackKind == CallbackKind::kSync) return respond();
    ThreadManager::Instance().ThreadStart(ThreadManager::ThreadKind::kHttpManagerCallback, respond);
}

void HttpManager::AddCommonParam(Json& param) {
    param["uuid"] = Account::Uuid();
    param["os_type"] = CommonDefine::kOSType;
}

void HttpManager::ResponseCodeError(const HttpData& call) {
    // TODO: show the message.
    Call(call.errorCallback);
    _queue->DropAll();
}

}  // namespace veltrune
