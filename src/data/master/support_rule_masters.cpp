/*
 * Works out the answers of the support rule rows that need more than a column read: a text dump of
 * a trick, a support's sacrifice and its boost, and the value of a category check.
 */
#include "data/master/support_rule_masters.h"

#include <fmt/format.h>

namespace veltrune {

std::string TrickSupportMasterValue::ToString() const {
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    return fmt::format(
        "trickSupportId = {}\ntrickCount = {}\nresultChangeCount = {}\nisGreatReversalChance = {}\n"
        "canPullTheTrigger = {}\nsupportIdAtHit = {}\nsupportIdAtMiss = {}\ntrickSupportIdAtHit = {}\n"
        "trickSupportIdAtMiss = {}",
        _trickSupportId, _trickCount, _resultChangeCount, flag(_isGreatReversalChance), flag(_canPullTheTrigger),
        _supportIdAtHit, _supportIdAtMiss, _trickSupportIdAtHit, _trickSupportIdAtMiss);
}

SupportSacrificeMaster::RowPtr SupportSacrificeMaster::FindSacrificeRecord(uint32_t supportId) const {
    const RowPtr row = TryGetValue(supportId);
    return row && row->HasSacrifice() ? row : nullptr;
}

// Does not ask for `HasSacrifice`: a row may only boost, and then `FindSacrificeRecord` gives null
// for it.
int SupportSacrificeMaster::FindSacrificeBoost(uint32_t supportId) const {
    const RowPtr row = TryGetValue(supportId);
    return row ? row->_soulBoost : 0;
}

// Rounds toward zero: start 1 and 4 units with `_num` 2 give 2. The wide `_num` keeps the division
// signed, so a negative sum stays negative.
int CategoryCheckMasterValue::CalcValue(int unitCount) const {
    if (_num == 0) return 0;
    return static_cast<int>((_startCnt + unitCount) / int64_t{_num});
}

}  // namespace veltrune
