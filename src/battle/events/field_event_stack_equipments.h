#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "shared/player_camp.h"

namespace veltrune {

class FieldEquipmentModel;
class FieldEventManager;

/// Broken equipment that was put aside, until a support attaches all of it again.
class FieldEventStackEquipments {
public:
    void Add(const FieldEquipmentModel& model);
    /// Queues the attachment of every piece, oldest first, and empties the stack.
    void Accept(FieldEventManager& fieldEventManager, int targetFieldIndex, PlayerCamp playerCamp);

    // For the snapshot.
    const std::vector<uint32_t>& GetCardIds() const { return _queue; }
    void SetCardIds(std::vector<uint32_t> cardIds) { _queue = std::move(cardIds); }

private:
    std::vector<uint32_t> _queue;
};

}  // namespace veltrune
