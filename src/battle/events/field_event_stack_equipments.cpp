/*
 * Collects card ids of equipment and later queues them all for one slot, in the order they were
 * added.
 */
#include "battle/events/field_event_stack_equipments.h"

#include "battle/events/field_event_manager.h"
#include "battle/model/field_equipment_model.h"

namespace veltrune {

void FieldEventStackEquipments::Add(const FieldEquipmentModel& model) { _queue.push_back(model.GetCardID()); }

void FieldEventStackEquipments::Accept(FieldEventManager& fieldEventManager, int targetFieldIndex,
                                       PlayerCamp playerCamp) {
    // The list is emptied before the loop, so an id added meanwhile waits for the next Accept.
    for (const uint32_t cardId : std::exchange(_queue, {})) {
        fieldEventManager.UseEquipment(cardId, targetFieldIndex, playerCamp, /*mainEvent=*/false, /*isCombo=*/false);
    }
}

}  // namespace veltrune
