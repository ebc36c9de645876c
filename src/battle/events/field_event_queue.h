#pragma once

#include <map>

#include "battle/events/field_event_model.h"

namespace veltrune {

/// The waiting events: the lowest priority first, and the oldest first within one priority.
class FieldEventQueue {
public:
    /// Next in line, for what an event sets off.
    static constexpr int kPriorityFast = -1000;
    static constexpr int kPriorityDefault = 0;
    /// Behind everything that the opponent's previous action sets off.
    static constexpr int kPriorityOpponent = 1;
    static constexpr int kPrioritySlow = 1000;

    void Enqueue(int priority, FieldEventModel::Ptr eventModel);
    /// Null when nothing waits.
    FieldEventModel::Ptr Dequeue();
    int Count() const { return static_cast<int>(_entity.size()); }
    /// Switching off drops what waits, and refuses everything until the queue is switched on again.
    void SetAvailable(bool available);

private:
    std::multimap<int, FieldEventModel::Ptr> _entity;
    bool _available = true;
};

}  // namespace veltrune
