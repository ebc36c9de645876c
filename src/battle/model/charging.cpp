/*
 * Keeps the number of stored charges within its limits, finds out whether a support can be
 * released with them, and converts both fields to and from JSON. The lookups spend nothing:
 * whoever uses the row they return has to call Consume.
 */
#include "battle/model/charging.h"

#include <algorithm>

#include "data/master/support_master.h"

namespace veltrune::ClassAbility {

void Charging::Charge(int count) {
    // Excess is dropped at both ends: 4 plus 3 gives 5, and 1 minus 2 gives 0.
    _chargedCount = static_cast<int16_t>(std::clamp<int>(_chargedCount + count, 0, kChargeMax));
}

ChargingSupportMasterValue::Ptr Charging::FindUsableChargingSupportMasteData(const SupportMasterValue& support) const {
    if (!_isAvailable || support._chargingSupportId == 0) return nullptr;
    const auto row = ChargingSupportMaster::Instance().TryGetValue(support._chargingSupportId);
    // A row without a positive cost or a released support is no release, however many charges are
    // stored.
    const bool isRelease = row && row->_releaseCount > 0 && row->_releasedSupportId != 0;
    return isRelease && _chargedCount >= row->_releaseCount ? row : nullptr;
}

ChargingSupportMasterValue::Ptr Charging::FindUsableChargingSupportMasteData(uint32_t otherTargetSupportId,
                                                                             uint32_t ownTargetSupportId) const {
    // Only one id is tried. If the first support cannot be released, the second is not looked at.
    const uint32_t supportId = otherTargetSupportId != 0 ? otherTargetSupportId : ownTargetSupportId;
    if (!_isAvailable || supportId == 0) return nullptr;
    return FindUsableChargingSupportMasteData(*SupportMaster::Instance().GetValueFromPrimaryKey(supportId));
}

void to_json(Json& json, const Charging& charging) {
    json = {{"_isAvailable", charging.IsAvailable()}, {"_chargedCount", charging.ChargedCount()}};
}

void from_json(const Json& json, Charging& charging) {
    charging = Charging(json.at("_isAvailable").get<bool>());
    // The fresh object starts at 0, so this restores the saved count, and a stored 9 would become
    // 5.
    charging.Charge(json.at("_chargedCount").get<int16_t>());
}

}  // namespace veltrune::ClassAbility
