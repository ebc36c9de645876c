#pragma once

namespace veltrune {

/// A side of a battle: the local player's or the opponent's.
enum class PlayerCamp { kMy = 0, kEnemy = 1 };

}  // namespace veltrune
