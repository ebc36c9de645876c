#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/base/action.h"
#include "framework/singleton.h"

namespace veltrune {

/// Starts worker threads, tracks the latest of each kind, and reports their ends on the main thread.
/// Safe to call from any thread.
class ThreadManager : public Singleton<ThreadManager> {
public:
    enum class ThreadKind { kHttpManager, kHttpManagerCallback, kEnemyAI };

    ~ThreadManager() { StopAll(); }

    /// `callback` runs in the first `Update` after `work` has ended. An earlier thread of the kind goes on unobserved.
    void ThreadStart(ThreadKind kind, Action work, Action callback = {});
    bool IsAlive(ThreadKind kind) const;
    bool Contains(ThreadKind kind) const;
    /// Drops the callback, asks the thread to stop and waits for it, so that what it reads may then be destroyed.
    void RemoveThread(ThreadKind kind);
    void Update();

    /// Whether any thread still runs, or a callback is still due.
    bool IsBusy() const;
    /// Stops every thread and drops every callback.
    void StopAll();

    /// Tells long work on the calling thread that its result is no longer wanted.
    static std::stop_token StopToken();

private:
    struct Worker {
        std::stop_source stop;
        std::atomic<bool> isRunning = true;
        std::jthread thread;
    };
    struct ThreadValue {
        std::shared_ptr<Worker> thread;
        Action callback;

        bool IsAlive() const { return thread && thread->isRunning; }
    };

    /// Does the work as `worker`, on the calling thread, and marks its end.
    static void Run(Worker& worker, Action& work);
    std::shared_ptr<Worker> FindRunningWorker() const;
    Action TakeDueCallback(ThreadKind kind);

    mutable std::mutex _mutex;
    std::map<ThreadKind, ThreadValue> _list;
    std::vector<std::shared_ptr<Worker>> _workers;
};

}  // namespace veltrune
