#pragma once

#include <optional>

#include "battle/events/field_event_base.h"

namespace veltrune {

struct SupportSacrificeMasterValue;

/// Sacrifices units of the board, the hand or the trash, and gives their soul to the unit whose support ran.
class FieldEventSacrifice : public FieldEventBase {
public:
    bool Proc(const FieldEventModel::Ptr& eventData) override;

private:
    /// The gain that waits for the end of the animation.
    struct AdditionalData {
        Ref<FieldController> sender;
        int additionalSoul = 0;
        int boostSoul = 0;
    };

    // Each gives the soul gained, and calls back when its animation ends, if it has one.
    static int SacrificeUnitFromField(const SupportSacrificeMasterValue& row, FieldController& sender,
                                      int targetFieldIndex, Action onEnd);
    static int SacrificeUnitFromHand(const SupportSacrificeMasterValue& row, PlayerCamp camp, Action onEnd);
    static int SacrificeUnitFromTrash(const SupportSacrificeMasterValue& row, FieldController& sender, Action onEnd);
    void Finish();

    std::optional<AdditionalData> _additionalData;
};

}  // namespace veltrune
