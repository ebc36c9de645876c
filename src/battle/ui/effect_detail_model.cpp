/*
 * Builds the title, text and keyword list of a detail window from a card, a glossary term, a unit
 * or a set of supports. The last two share DescribeGrantedEffects, which asks a predicate for the
 * statuses and takes the amounts from a history, so both list effects in the same form and order.
 * Every factory ends in the constructor, which strips the keyword marks for display and turns them
 * into brackets for the glossary search.
 */
#include "battle/ui/effect_detail_model.h"

#include "battle/model/field_character_controller.h"
#include "data/master/battle_terminology_master.h"
#include "engine/base/text.h"
#include "framework/string_extension.h"

namespace veltrune {
namespace {

using History = std::vector<SupportController::BufferHistory>;

/// A status, as a unit has it and as a support gives it.
struct Status {
    const char* line;
    bool (*isOn)(const FieldCharacterController& unit);
    // Points to the flag for the same status in a support's data, so one table serves both units
    // and supports.
    bool SupportMasterValue::* isGiven;
};

// The order here is the order of the lines shown. A line without the double parentheses is shown
// as plain text and is not marked as a keyword.
const std::array<Status, 9> kStatuses{{
    {"((アピール))", [](auto& unit) { return unit.IsProtection(); }, &SupportMasterValue::_protection},
    {"((ステルス))", [](auto& unit) { return unit.IsHide(); }, &SupportMasterValue::_hide},
    {"((クイック))", [](auto& unit) { return unit.IsSprint(); }, &SupportMasterValue::_sprint},
    {"((2回攻撃))", [](auto& unit) { return unit.IsDoubleAttack(); }, &SupportMasterValue::_doubleAttack},
    {"((無敵))", [](auto& unit) { return unit.IsInvincible(); }, &SupportMasterValue::_invincible},
    {"((メロメロ))", [](auto& unit) { return unit.IsCharm(); }, &SupportMasterValue::_charm},
    {"((サポートで選択できない))", [](auto& unit) { return !unit.IsSelectableWithSupport(); },
     &SupportMasterValue::_unselectableWithSupport},
    {"((スレイヤー))", [](auto& unit) { return unit.IsSlayer(); }, &SupportMasterValue::_slayer},
    {"攻撃不可", [](auto& unit) { return unit.IsBind(); }, &SupportMasterValue::_bind},
}};

EffectDetailModel DescribeGrantedEffects(const std::function<bool(const Status&)>& has, const History& history) {
    std::vector<std::string> lines;
    for (const Status& status : kStatuses) {
        if (has(status)) lines.emplace_back(status.line);
    }
    // Amounts are not added up: entries with _damage 1 and 2 give two lines, +1 and +2. Poison is
    // different, as only the first entry with slip damage adds its line.
    bool isPoisonListed = false;
    for (const SupportController::BufferHistory& entry : history) {
        if (entry._soul > 0) lines.push_back(fmt::format("ソウル +{}", entry._soul));
        if (entry._slipDamage != 0 && !std::exchange(isPoisonListed, true)) lines.emplace_back("毒");
        if (entry._defense != 0) lines.push_back(fmt::format("ダメージ -{}", entry._defense));
        if (entry._dignity > 0) lines.push_back(fmt::format("品格 :{}", entry._dignity));
        if (entry._damage != 0) lines.push_back(fmt::format("ダメージ +{}", entry._damage));
    }
    return {"付与されている効果", Join(lines, "\n"), false, false};
}

std::string ReplaceMarks(std::string_view text, std::string_view open, std::string_view close) {
    return ReplaceAll(ReplaceAll(text, "((", open), "))", close);
}

}  // namespace

// "((クイック))" is displayed as "クイック" and searched as "【クイック】". Line breaks are removed for the
// search only, so a keyword split over two lines is still found whole.
EffectDetailModel::EffectDetailModel(std::string title, std::string_view detail, bool isEquip, bool isTerminology)
    : _title(std::move(title)),
      _detail(ReplaceMarks(detail, "", "")),
      _terminorogy(BattleTerminologyMaster::Instance().SearchEmpasisName(
          ReplaceMarks(ReplaceAll(detail, "\n", ""), "【", "】"), false)),
      _isEquip(isEquip),
      _isTerminology(isTerminology) {}

EffectDetailModel EffectDetailModel::CreateFromCardId(uint32_t cardId) {
    const auto card = CardMaster::Instance().TryGetValue(cardId);
    if (!card) return {"", "", false, false};
    // The window is narrower than a card, so it lays the text out anew from the author's breaks.
    return {card->_name, card->GetWrittenComment(), card->IsEquipment(), false};
}

EffectDetailModel EffectDetailModel::CreateFromTerminology(std::string_view term) {
    const auto entry = BattleTerminologyMaster::Instance().GetValueFromName(term);
    // The terminology flag stays true here, so an unknown term is treated like a known one when
    // the window's size is chosen.
    if (!entry) return {"", "", false, true};
    return {entry->_name, StringExtension::ReplaceNewLine(entry->_content), false, true};
}

EffectDetailModel EffectDetailModel::CreateFromGrantingEffect(const FieldCharacterController& unit) {
    // Statuses come from the unit's state at this moment, amounts from its recorded buffs.
    return DescribeGrantedEffects([&](const Status& status) { return status.isOn(unit); }, unit.GetBufferHistory());
}

EffectDetailModel EffectDetailModel::CreateFromAddSupports(const std::vector<SupportMasterValue::Ptr>& supports) {
    // These supports are described from their master data, so a history with one entry for each,
    // in the given order, is made up to feed the shared line builder.
    History history;
    for (const SupportMasterValue::Ptr& support : supports) {
        history.push_back(
            {._soul = support->_soul, ._dignity = static_cast<int>(support->_dignity), ._damage = support->_damage});
    }
    const auto isGiven = [&](const Status& status) {
        // One support with the flag is enough, and several with it still give a single line.
        return std::ranges::any_of(supports, [&](const auto& support) { return (*support).*status.isGiven; });
    };
    return DescribeGrantedEffects(isGiven, history);
}

}  // namespace veltrune
