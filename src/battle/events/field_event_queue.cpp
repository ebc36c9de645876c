/*
 * Keeps the waiting events sorted by priority in a multimap, whose first element is the next to
 * run.
 */
#include "battle/events/field_event_queue.h"

namespace veltrune {

void FieldEventQueue::Enqueue(int priority, FieldEventModel::Ptr eventModel) {
    // A multimap inserts behind its equal keys.
    if (_available) _entity.emplace(priority, std::move(eventModel));
}

FieldEventModel::Ptr FieldEventQueue::Dequeue() {
    if (_entity.empty()) return nullptr;
    // Extracting the node allows the pointer to be moved out.
    return std::move(_entity.extract(_entity.begin()).mapped());
}

void FieldEventQueue::SetAvailable(bool available) {
    _available = available;
    // None of the dropped records' callbacks is called.
    if (!available) _entity.clear();
}

}  // namespace veltrune
