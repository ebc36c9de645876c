/*
 * Collects the ids of the supports, tricks and chargings that can be reached from support cards,
 * for `IsSupportCard` to look up. `Initialize` runs one `SupportWalk` over the cards, which starts
 * at the status ids of each support card and writes straight into the database's set. The masters
 * must hold their rows by then, and later changes to them show only after another `Initialize`.
 */
#include "data/master/card_database.h"

#include <fmt/format.h>

#include <stdexcept>
#include <unordered_set>

#include "data/master/card_master.h"
#include "data/master/support_rule_masters.h"

namespace veltrune {

namespace {

/// Follows the links between supports, tricks and chargings. The three kinds of id may coincide, so each has a set of
/// its own to end a cycle.
struct SupportWalk {
    const SupportMaster& supportMaster;
    const TrickSupportMaster& trickMaster;
    const ChargingSupportMaster& chargingMaster;
    std::unordered_set<uint32_t>& reached;
    std::unordered_set<uint32_t> supports, tricks, chargings;

    bool Enter(std::unordered_set<uint32_t>& visited, uint32_t id) {
        // Id 0 means no link. An id is marked before its links are followed, so support 5, trick
        // 7, support 5 stops at the second 5.
        if (id == 0 || !visited.insert(id).second) return false;
        reached.insert(id);
        return true;
    }

    void AddSupportId(uint32_t id) {
        if (!Enter(supports, id)) return;
        const auto support = supportMaster.GetValueFromPrimaryKey(id);
        AddTrickSupportId(support->_trickSupportId);
        AddChargingSupportId(support->_chargingSupportId);
    }

    void AddTrickSupportId(uint32_t id) {
        if (!Enter(tricks, id)) return;
        const auto trick = trickMaster.GetValueFromPrimaryKey(id);
        AddSupportId(trick->_supportIdAtHit);
        AddSupportId(trick->_supportIdAtMiss);
        AddTrickSupportId(trick->_trickSupportIdAtHit);
        AddTrickSupportId(trick->_trickSupportIdAtMiss);
    }

    void AddChargingSupportId(uint32_t id) {
        if (Enter(chargings, id)) AddSupportId(chargingMaster.GetValueFromPrimaryKey(id)->_releasedSupportId);
    }
};

}  // namespace

void CardDatabase::Initialize(const CardMaster& cardMaster, const SupportMaster& supportMaster,
                              const TrickSupportMaster& trickSupportMaster,
                              const ChargingSupportMaster& chargingSupportMaster) {
    Clear();
    // One walk serves all cards: where a card meets a link that an earlier one followed, it can
    // stop, as the ids behind it are already collected.
    SupportWalk walk{supportMaster, trickSupportMaster, chargingSupportMaster, _supportCardSupportIds};
    for (const auto& [cardId, card] : cardMaster.GetValue()) {
        if (card->IsCharacter() || card->IsEquipment()) continue;
        if (!card->IsSupport()) throw std::out_of_range(fmt::format("card {} is of no known kind", cardId));
        walk.AddSupportId(card->_statusId);
        walk.AddSupportId(card->_comboStatusId);
    }
}

}  // namespace veltrune
