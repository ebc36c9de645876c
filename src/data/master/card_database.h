#pragma once

#include <cstdint>
#include <unordered_set>

namespace veltrune {

class CardMaster;
class ChargingSupportMaster;
class SupportMaster;
class TrickSupportMaster;

/// Tells the supports that support cards lead to from those of units and equipment.
class CardDatabase {
public:
    /// Throws for a card of no known kind.
    void Initialize(const CardMaster& cardMaster, const SupportMaster& supportMaster,
                    const TrickSupportMaster& trickSupportMaster, const ChargingSupportMaster& chargingSupportMaster);
    void Clear() { _supportCardSupportIds.clear(); }
    bool IsSupportCard(uint32_t supportId) const { return _supportCardSupportIds.contains(supportId); }

private:
    /// Support, trick and charging ids alike.
    std::unordered_set<uint32_t> _supportCardSupportIds;
};

}  // namespace veltrune
