/*
 * Decides whether a unit or card may be targeted, by its statuses and its soul. The tables look up
 * a row by support id and accept everything when there is none; a row accepts only what passes all
 * its modes and bounds. Bounds that depend on the sender are checked first, in the overload that
 * knows its soul, which then hands over to the plain check.
 */
#include "data/master/target_status_masters.h"

#include <fmt/format.h>

#include <stdexcept>

#include "data/master/card_master.h"

namespace veltrune {

namespace {

// Stored in a soul bound, it stands for the sender's soul instead of a fixed number.
constexpr int kSenderSoul = -1;

/// All mode enums share their three values.
template <class Mode>
bool Accepts(Mode mode, bool hasStatus) {
    // 0 takes any unit, 1 needs the status and 2 forbids it.
    switch (static_cast<int>(mode)) {
        case 0: return true;
        case 1: return hasStatus;
        case 2: return !hasStatus;
        default: throw std::out_of_range(fmt::format("unknown target status mode {}", static_cast<int>(mode)));
    }
}

// A bound of 0 or less is off, which also skips the sender marker. Bounds 3 and 5 accept souls 3
// to 5.
bool IsWithinBounds(const SupportTargetStatusMasterValue& row, int soul) {
    return (row._soulGtOrEqual <= 0 || soul >= row._soulGtOrEqual) &&
           (row._soulLtOrEqual <= 0 || soul <= row._soulLtOrEqual);
}

}  // namespace

bool SupportTargetStatusMasterValue::IsTargetable(const TargetableUnit& unit) const {
    return Accepts(_equipMode, unit.IsEquipment()) && Accepts(_charmMode, unit.IsCharm()) &&
           Accepts(_dignityMode, unit.IsHaveDignity()) && Accepts(_evolutionMode, unit.IsEvolutioned()) &&
           Accepts(_damageMode, unit.IsDamaged()) && Accepts(_attackableMode, unit.AvailableAttack()) &&
           IsWithinBounds(*this, unit.GetNowSoul());
}

// With the upper marker set and a sender of soul 3, a unit of soul 4 is refused and one of soul 3
// goes on to the other checks.
bool SupportTargetStatusMasterValue::IsTargetable(const TargetableUnit& unit, int senderSoul) const {
    if (_soulGtOrEqual == kSenderSoul && unit.GetNowSoul() < senderSoul) return false;
    if (_soulLtOrEqual == kSenderSoul && unit.GetNowSoul() > senderSoul) return false;
    return IsTargetable(unit);
}

// A card is judged by its master data, so only dignity and soul are tested, and a card that is no
// character passes.
bool SupportTargetStatusMasterValue::IsTargetable(const CardMasterValue& card) const {
    if (!card.IsCharacter()) return true;
    const auto unit = card.GetCharacterData();
    return Accepts(_dignityMode, unit->_dignity != 0) && IsWithinBounds(*this, static_cast<int>(unit->_soul));
}

bool SupportTargetStatusMaster::IsTargetable(uint32_t supportId, const TargetableUnit& unit) const {
    const RowPtr row = TryGetValue(supportId);
    if (!row) return true;
    // The callback, when set, replaces the row's own check entirely; it is not asked when the
    // support has no row.
    return _onValidateTargetable ? _onValidateTargetable(*row, unit) : row->IsTargetable(unit);
}

bool BattleTargetStatusMasterValue::IsTargetable(const TargetableUnit& unit) const {
    return Accepts(_charmMode, unit.IsCharm());
}

bool BattleTargetStatusMaster::IsTargetable(uint32_t supportId, const TargetableUnit& unit) const {
    const RowPtr row = TryGetValue(supportId);
    return !row || row->IsTargetable(unit);
}

}  // namespace veltrune
