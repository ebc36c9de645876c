#pragma once

namespace veltrune {

/// The tabs of the home screen.
enum class FooterKind { kNone = -1, kBattle, kBook, kShop, kOthers };

}  // namespace veltrune
