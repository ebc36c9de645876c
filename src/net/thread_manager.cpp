/*
 * Runs work on threads of its own and hands each callback to the thread that calls `Update`.
 * `ThreadStart` files a worker twice: `_workers` holds it until it has ended, `_list` keeps just
 * the latest of a kind, with its callback. `Run` clears `isRunning` at the end, and that flag is
 * what `Update`, `RemoveThread` and `StopAll` go by. `_mutex` guards both containers and is let go
 * before a callback or a wait on the flag, as work and callbacks may call back in.
 */
#include "net/thread_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/runtime/background_work.h"

namespace veltrune {
namespace {

thread_local std::stop_token currentStopToken;

}  // namespace

void ThreadManager::ThreadStart(ThreadKind kind, Action work, Action callback) {
    std::shared_ptr<Worker> worker;
    {
        const std::scoped_lock lock(_mutex);
        // Destroying an ended worker joins its thread. One still at work is kept, so work that
        // starts another thread does not join itself here.
        std::erase_if(_workers, [](const auto& each) { return !each->isRunning; });
        worker = _workers.emplace_back(std::make_shared<Worker>());
        // Replaces the kind's earlier entry, and a callback still due there is dropped with it.
        _list[kind] = {worker, std::move(callback)};
        try {
            // A worker joins its thread when it is destroyed, so the thread may point at it.
            worker->thread = std::jthread([self = worker.get(), work, outstanding = BackgroundWork()]() mutable {
                Run(*self, work);
                outstanding.Finish();
            });
            return;
        } catch (const std::system_error& error) {
            Log::Warning("No thread could be made for the work, which runs on the caller's: {}", error.what());
        }
    }
    // Slower, but whole: a worker that never ran would keep its call, or the computer's turn, waiting for good.
    Run(*worker, work);
}

void ThreadManager::Run(Worker& worker, Action& work) {
    // Put back at the end, since the fallback in `ThreadStart` may run this inside another
    // worker's work.
    const std::stop_token callerToken = std::exchange(currentStopToken, worker.stop.get_token());
    try {
        CallOnce(work);
    } catch (const std::exception& error) {
        // Failed work counts as ended: the flag is still cleared and the callback still comes due.
        Log::Error("A worker thread failed: {}", error.what());
    }
    currentStopToken = callerToken;
    worker.isRunning = false;
    worker.isRunning.notify_all();
}

bool ThreadManager::IsAlive(ThreadKind kind) const {
    const std::scoped_lock lock(_mutex);
    return _list.contains(kind) && _list.at(kind).IsAlive();
}

bool ThreadManager::Contains(ThreadKind kind) const {
    const std::scoped_lock lock(_mutex);
    return _list.contains(kind);
}

void ThreadManager::RemoveThread(ThreadKind kind) {
    std::unique_lock lock(_mutex);
    // The extracted entry holds a share of the worker, which stays valid after the unlock even if
    // `_workers` drops it.
    const auto slot = _list.extract(kind);
    if (!slot) return;
    Worker& worker = *slot.mapped().thread;
    const bool isCaller = worker.thread.get_id() == std::this_thread::get_id();
    lock.unlock();
    worker.stop.request_stop();
    // A worker's thread that removes its own kind would wait for itself for good, so it only gets
    // the request.
    if (!isCaller) worker.isRunning.wait(true);
}

void ThreadManager::Update() {
    // One at a time and outside the lock: a callback may start or remove a thread.
    for (const ThreadKind kind : {ThreadKind::kHttpManager, ThreadKind::kHttpManagerCallback, ThreadKind::kEnemyAI}) {
        Call(TakeDueCallback(kind));
    }
}

bool ThreadManager::IsBusy() const {
    if (FindRunningWorker()) return true;
    const std::scoped_lock lock(_mutex);
    return std::ranges::any_of(_list, [](const auto& slot) { return slot.second.callback != nullptr; });
}

void ThreadManager::StopAll() {
    // Searches afresh after each wait, which also catches threads that ending work has started.
    while (const auto worker = FindRunningWorker()) {
        worker->stop.request_stop();
        worker->isRunning.wait(true);
    }
    const std::scoped_lock lock(_mutex);
    _list.clear();
    _workers.clear();
}

std::stop_token ThreadManager::StopToken() { return currentStopToken; }

std::shared_ptr<ThreadManager::Worker> ThreadManager::FindRunningWorker() const {
    const std::scoped_lock lock(_mutex);
    const auto found = std::ranges::find_if(_workers, [](const auto& worker) { return worker->isRunning.load(); });
    return found == _workers.end() ? nullptr : *found;
}

Action ThreadManager::TakeDueCallback(ThreadKind kind) {
    const std::scoped_lock lock(_mutex);
    const auto slot = _list.find(kind);
    if (slot == _list.end() || slot->second.IsAlive()) return {};
    // Leaves null behind: the callback runs once, while `Contains` stays true.
    return std::exchange(slot->second.callback, nullptr);
}

}  // namespace veltrune
