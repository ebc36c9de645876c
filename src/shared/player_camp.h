#pragma once

namespace veltrune {

/// A side of a battle: the local player's or the opponent's.
enum class PlayerCamp { kMy = 0, kEnemy = 1 };

constexpr PlayerCamp OtherCamp(PlayerCamp camp) {
    return camp == PlayerCamp::kMy ? PlayerCamp::kEnemy : PlayerCamp::kMy;
}

constexpr const char* CampName(PlayerCamp camp) { return camp == PlayerCamp::kMy ? "kMy" : "kEnemy"; }

}  // namespace veltrune
