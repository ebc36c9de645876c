#include "framework/singleton.h"

#include <vector>

namespace veltrune {
namespace {

struct Entry {
    std::shared_ptr<void> instance;
    /// Empty once the instance has been retired.
    Action forget;
};

// Never destroyed: the order in which statics die at exit would be wrong for some instance or other.
std::vector<Entry>& Entries() {
    static auto& entries = *new std::vector<Entry>;
    return entries;
}

}  // namespace

std::recursive_mutex& Singletons::Mutex() {
    static auto& mutex = *new std::recursive_mutex;
    return mutex;
}

void Singletons::Adopt(std::shared_ptr<void> instance, Action forget) {
    Entries().push_back({std::move(instance), std::move(forget)});
}

void Singletons::Retire(const void* instance) {
    for (Entry& entry : Entries()) {
        if (entry.instance.get() == instance) entry.forget = nullptr;
    }
}

// Destructors run outside the lock, as one may join a worker that is asking for a singleton.
void Singletons::ReleaseRetired() {
    std::vector<std::shared_ptr<void>> retired;
    std::scoped_lock lock(Mutex());
    for (Entry& entry : Entries()) {
        if (!entry.forget) retired.push_back(std::move(entry.instance));
    }
    std::erase_if(Entries(), [](const Entry& entry) { return !entry.instance; });
}

void Singletons::DestroyAll() {
    for (;;) {
        std::unique_lock lock(Mutex());
        if (Entries().empty()) return;
        Entry newest = std::move(Entries().back());
        Entries().pop_back();
        lock.unlock();
        newest.instance.reset();
        Call(newest.forget);
    }
}

}  // namespace veltrune
