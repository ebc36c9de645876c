/*
 * Looks up texts for enum values in lists that follow the order of the enum, and sorts triggers
 * into groups. TextOf does the lookup, and its callers decide what a value without a text means:
 * an exception, a neutral class name or an empty string. Reordering an enum means reordering its
 * lists here.
 */
#include "framework/enum_extensions.h"

#include <fmt/format.h>

#include <span>
#include <stdexcept>

namespace veltrune::EnumExtensions {
namespace {

using Texts = std::initializer_list<const char*>;

/// `texts` belong to the values from `first` up. Null for any other value.
template <class T>
const char* TextOf(T value, T first, Texts texts) {
    // A value below `first` gives a negative difference, which becomes a huge size_t, so the
    // single comparison below covers both ends. For example, 0 with a first value of 1 gives -1
    // and then the largest index.
    const auto index = static_cast<size_t>(static_cast<int>(value) - static_cast<int>(first));
    // The pointer outlives the list, because it points to a string literal.
    return index < texts.size() ? texts.begin()[index] : nullptr;
}

template <class T>
std::string RequiredText(std::string_view parameter, T value, T first, Texts texts) {
    if (const char* text = TextOf(value, first, texts)) return text;
    throw std::out_of_range(fmt::format("{} is out of range: {}", parameter, static_cast<int>(value)));
}

std::string ClassText(CardClass cardClass, Texts texts) {
    const char* text = TextOf(cardClass, CardClass::kSev, texts);
    // Covers values on both sides of the listed classes.
    return text ? text : "中立";
}

}  // namespace

std::string ToNameString(CardRare cardRare) {
    return RequiredText("cardRare", cardRare, CardRare::kB, {"Bronze", "Silver", "Gold", "Rainbow"});
}

std::string ToDisplayString(CardRare cardRare) {
    return RequiredText("cardRare", cardRare, CardRare::kB, {"ブロンズ", "シルバー", "ゴールド", "レインボー"});
}

std::string ToNameString(CardKind cardKind) {
    // Starts at kNone, so that value has a text and does not throw.
    return RequiredText("cardKind", cardKind, CardKind::kNone, {"None", "Unit", "Support", "Equipment"});
}

std::string ToSimpleClassNameString(CardClass cardClass) {
    return ClassText(cardClass, {"セヴリナ", "ルドヴェル", "ルメヴァン", "げしょん", "ぶるむ"});
}

std::string ToClassNameString(CardClass cardClass) {
    return ClassText(cardClass, {"セヴリナード", "ルドヴェリオ", "ルメヴァン", "げしょんらんど", "ぶるむてぃあ"});
}

std::string ToDifficultString(SingleDifficult difficult) {
    const char* text = TextOf(difficult, SingleDifficult::kEasy, {"初級", "中級", "上級"});
    // An unknown difficulty gives an empty text, not an exception.
    return text ? text : "";
}

bool IsFinaleTrigger(CharacterTrigger trigger) { return trigger == CharacterTrigger::kDeath; }

bool IsTypeTrigger(CharacterTrigger trigger) {
    using enum CharacterTrigger;
    // A trigger added to the enum is not a type trigger until it is listed here. kDeath is absent,
    // so no trigger passes both this test and IsFinaleTrigger.
    switch (trigger) {
        case kAttack:
        case kCombo:
        case kMyTurnEnd:
        case kEnemyTurnEnd:
        case kMyUnitSummon:
        case kEnemyUnitSummon:
        case kMyUnitAttack:
        case kMyUnitDeath:
        case kEnemyUnitDeath:
        case kBattle:
        case kTrick:
        case kAttackAndToAround:
        case kEvolutionAnotherUnit:
        case kBattleAndToMe: return true;
        default: return false;
    }
}

}  // namespace veltrune::EnumExtensions
