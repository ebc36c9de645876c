#pragma once

namespace veltrune {

struct BattleLogValueSnapshot;

// TODO: an entry of the battle log.
class BattleLogValue {
public:
    void MakeToSnapshot(BattleLogValueSnapshot&) const {}
};

}  // namespace veltrune
