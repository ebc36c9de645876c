#pragma once

#include <cstdint>

#include "data/master/support_rule_masters.h"
#include "engine/base/json.h"

namespace veltrune {

class SupportMasterValue;

namespace ClassAbility {

/// The class ability that stores charges, which a support may release to become a stronger one.
class Charging {
public:
    static constexpr int16_t kChargeMax = 5;

    explicit Charging(bool isAvailable = false) : _isAvailable(isAvailable) {}

    bool IsAvailable() const { return _isAvailable; }
    int16_t ChargedCount() const { return _chargedCount; }
    void Charge(int count);
    void Consume(int count) { Charge(-count); }

    /// The support's charging row if the stored charges can release it now, else null.
    ChargingSupportMasterValue::Ptr FindUsableChargingSupportMasteData(const SupportMasterValue& support) const;
    /// The same for a unit's debut support: the first of the two ids that is not 0.
    ChargingSupportMasterValue::Ptr FindUsableChargingSupportMasteData(uint32_t otherTargetSupportId,
                                                                       uint32_t ownTargetSupportId) const;

private:
    bool _isAvailable;
    int16_t _chargedCount = 0;
};

void to_json(Json& json, const Charging& charging);
void from_json(const Json& json, Charging& charging);

}  // namespace ClassAbility
}  // namespace veltrune
