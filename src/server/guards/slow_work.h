#pragma once

#include <algorithm>
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace veltrune::server {

/// Work of one call that takes long and needs none of the server's state, such as a password's hash, done while other
/// players' calls go on. A handler asks for it by a key that names all it depends on. The first time, the call's
/// transaction is rolled back and the work is done outside the server's lock; then the call runs again and gets the
/// result at once. Only the database is undone: a change to anything else (a `Context` service, the relay, a count
/// of attempts) made before the work is asked for would be made again in the next pass, so it waits for the stored
/// rows through `Database::AfterCommit`. A call from within the server's process does it on the spot.
class SlowWork {
public:
    /// Thrown through the handler to have the work done. Nothing else catches it.
    struct Pending {};

    /// What `work` gives, under `key`.
    template <class T, class Work>
    T Get(const std::string& key, Work&& work) {
        if (const auto found = _results.find(key); found != _results.end()) {
            if (const auto* fault = std::any_cast<std::exception_ptr>(&found->second)) std::rethrow_exception(*fault);
            return std::any_cast<T>(found->second);
        }
        if (_passes >= kMostPasses) return work();
        Ask<T>(key, std::forward<Work>(work));
        throw Pending{};
    }

    /// Has the work that a later `Get` under `key` needs done in the same round as the work of that `Get`, without
    /// ending the pass.
    template <class T, class Work>
    void Ask(const std::string& key, Work&& work) {
        const bool isAsked = std::ranges::any_of(_pending, [&](const auto& entry) { return entry.first == key; });
        if (isAsked || _results.contains(key) || _passes >= kMostPasses) return;
        _pending.emplace_back(key, [work = std::forward<Work>(work)]() mutable { return std::any(T(work())); });
    }

    /// What `make` gives the first time it is asked for under `key`, the same in every pass of the call: a new
    /// password, whose hash is the slow work.
    template <class T, class Make>
    T Once(const std::string& key, Make&& make) {
        const auto [found, isNew] = _kept.try_emplace(key);
        if (isNew) found->second = T(make());
        return std::any_cast<T>(found->second);
    }

    /// Whether the call has come back from its slow work.
    bool HasRun() const { return _passes > 0; }
    /// Has the call, back from its slow work, let the calls that wait go first: for work that a crowd can ask for
    /// without end, as a password's hash, not for the master tables that every player needs.
    void LetOthersGoFirst() { _isLettingOthersFirst = true; }
    bool LetsOthersGoFirst() const { return _isLettingOthersFirst; }

    /// Does what the last pass asked for. Safe on any thread, but never beside a pass of the same call. What throws
    /// throws again in the next pass, for the call to answer.
    void Run() {
        ++_passes;
        for (auto& [key, work] : std::exchange(_pending, {})) {
            try {
                _results[key] = work();
            } catch (...) {
                _results[key] = std::current_exception();
            }
        }
    }

private:
    /// Past them, the rest is done on the spot: a handler whose keys change with each pass still comes to an end.
    static constexpr int kMostPasses = 8;

    std::map<std::string, std::any> _results;
    std::map<std::string, std::any> _kept;
    std::vector<std::pair<std::string, std::function<std::any()>>> _pending;
    int _passes = 0;
    bool _isLettingOthersFirst = false;
};

}  // namespace veltrune::server
