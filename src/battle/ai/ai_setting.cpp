/*
 * Turns the identifiers of an AI into rows of weights, and sums those weights for the conditions
 * that hold. SetAIID stores the identifiers and SetAIMaster then looks the rows up, so they are
 * called in that order. Rows are found by plain number: the common types and the class types both
 * count from 0, and are therefore kept in separate maps.
 */
#include "battle/ai/ai_setting.h"

#include "battle/model/player/player_data.h"

namespace veltrune {
namespace {

template <class Family>
std::vector<BattleAiMasterValue::Type> TypeList() {
    std::vector<BattleAiMasterValue::Type> types;
    // kCount must stay the last enumerator. For Sevrina it is 6, so the types are 0 to 5.
    for (int i = 0; i < static_cast<int>(Family::kCount); ++i) types.push_back(BattleAiMasterValue::Type(i));
    return types;
}

}  // namespace

std::vector<BattleAiMasterValue::Type> AiType::GetTypeList(CardClass cls) {
    switch (cls) {
        case CardClass::kSev: return TypeList<Sevrina>();
        case CardClass::kRud: return TypeList<Rudvel>();
        case CardClass::kLume: return TypeList<Lumevane>();
        case CardClass::kGesh: return TypeList<Geshon>();
        case CardClass::kBrum: return TypeList<Brum>();
        default: return TypeList<Common>();
    }
}

std::string AiEnum::ToEnumName(BattleAiStrengthMasterValue::DecisionType type) {
    constexpr const char* kNames[] = {"とても弱い", "弱い", "普通", "強い", "とても強い"};
    const auto index = static_cast<size_t>(type);
    // A value past the table, or a negative one, which the cast makes huge, gives the question
    // marks.
    return index < std::size(kNames) ? kNames[index] : "???";
}

int Weights::Pt(int n) const {
    const int points[] = {_row._pt1, _row._pt2,  _row._pt3,  _row._pt4,  _row._pt5,  _row._pt6,  _row._pt7, _row._pt8,
                          _row._pt9, _row._pt10, _row._pt11, _row._pt12, _row._pt13, _row._pt14, _row._pt15};
    // `n` must lie between 1 and 15; weight 1 is at index 0.
    return points[n - 1];
}

int Weights::Terms(Conditions conditions, int first) const {
    int sum = 0;
    // A condition that fails still uses up its number: {true, false, true} with `first` 5 adds
    // weights 5 and 7.
    for (int n = first; const bool holds : conditions) {
        if (holds) sum += Pt(n);
        ++n;
    }
    return sum;
}

int Weights::TermsWithTriggers(const TriggerFlags& flags, Conditions fromFifth) const {
    return Terms({flags.always, flags.trigger, flags.myTurnEnd, flags.enemyTurnEnd}) + Terms(fromFifth, 5);
}

void AiSetting::SetAIID(uint32_t commonID, uint32_t classID, CardClass cls, uint32_t strengthID) {
    CommonID = commonID;
    ClassID = classID;
    DeckClass = cls;
    StrengthID = strengthID;
}

void AiSetting::SetAIMaster() {
    const BattleAiMaster& table = BattleAiMaster::Instance();
    _commonAI = table.GetValueToTypeList(CardClass::kCommon, CommonID, AiType::GetTypeList(CardClass::kCommon));
    _classAI = table.GetValueToTypeList(DeckClass, ClassID, AiType::GetTypeList(DeckClass));
    _strength = BattleAiStrengthMaster::Instance().GetValueOrDefault(StrengthID);
}

Weights AiSetting::Find(const Rows& rows, int type) const {
    const auto found = rows.find(BattleAiMasterValue::Type(type));
    // The result refers to the row and does not own it, so it must not be kept beyond this setting
    // or across a new SetAIMaster.
    return Weights(found == rows.end() ? *_defaultAI : *found->second);
}

std::string AiSetting::ViewLog(const std::string& initStr) const {
    return fmt::format("{}[CommonAI] {} [ClassAI] {} [Strength] {}({})", initStr, CommonID, ClassID, StrengthID,
                       AiEnum::ToEnumName(_strength->GetDecisionType()));
}

AIAnalysis AIAnalysis::Create(const PlayerData& playerData) {
    int sum = 0;
    int count = 0;
    for (const PlayerData::DeckCard& card : playerData.GetDeckList()) {
        if (!card.GetCardMaster()->IsCharacter()) continue;
        sum += card.GetCardMaster()->GetSoul();
        ++count;
    }
    // Whole-number division: souls of 3, 4 and 4 give 11 / 3 = 3. A deck without characters gives
    // 0 instead of dividing by zero.
    return {count > 0 ? sum / count : 0};
}

}  // namespace veltrune
