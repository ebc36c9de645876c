#pragma once

#include <string>

#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune::EnumExtensions {

// The English names are parts of resource paths. These three throw std::out_of_range for a value that has none.
std::string ToNameString(CardRare cardRare);
std::string ToDisplayString(CardRare cardRare);
std::string ToNameString(CardKind cardKind);

std::string ToSimpleClassNameString(CardClass cardClass);
std::string ToClassNameString(CardClass cardClass);
std::string ToDifficultString(SingleDifficult difficult);

bool IsFinaleTrigger(CharacterTrigger trigger);
bool IsTypeTrigger(CharacterTrigger trigger);

/// The value after `now` in an enumeration of consecutive values; `last` is followed by itself.
template <class T>
constexpr T GetEnumNext(T now, T last) {
    return now < last ? static_cast<T>(static_cast<int>(now) + 1) : now;
}

}  // namespace veltrune::EnumExtensions
