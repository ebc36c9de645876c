/*
 * Gives each tracked object an id and a slot that holds it, which handles compare to tell whether
 * their target lives; the slots of dead objects go back to a pool for later ones.
 */
#include "engine/core/ref.h"

#include <deque>
#include <vector>

#include "engine/core/type_name.h"

namespace veltrune {
namespace {

struct SlotPool {
    // A deque, since growing at the end leaves the addresses of earlier slots valid.
    std::deque<std::uint32_t> slots;
    std::vector<std::uint32_t*> free;
    std::uint32_t lastId = 0;
};

SlotPool& Pool() {
    // Never destroyed: static objects may test their handles while the program ends.
    static SlotPool& pool = *new SlotPool;
    return pool;
}

std::uint32_t* TakeSlot() {
    SlotPool& pool = Pool();
    if (pool.free.empty()) return &pool.slots.emplace_back();
    std::uint32_t* slot = pool.free.back();
    pool.free.pop_back();
    return slot;
}

}  // namespace

void DeadRefError::Raise(const std::type_info& handleType) {
    throw DeadRefError("used a null or destroyed " + TypeName(handleType));
}

Trackable::Trackable() : _id(++Pool().lastId), _slot(TakeSlot()) { *_slot = _id; }

Trackable::~Trackable() {
    Expire();
    Pool().free.push_back(_slot);
}

}  // namespace veltrune
