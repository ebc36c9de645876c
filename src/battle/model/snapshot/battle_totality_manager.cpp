/*
 * Counts what the local player does in a battle and turns the counts into text for the save and
 * JSON for the result request. Played cards go into up to three optional groups, each made when
 * its first card is played, and each group keeps counters by key. The text form nests by
 * separator: "::" between the parts, "_" between a group's counters, "," between entries and ":"
 * between key and count. Loading splits it in the same order, and Reset clears both memory and
 * file.
 */
#include "battle/model/snapshot/battle_totality_manager.h"

#include <algorithm>

#include "battle/model/player/field_card_controller.h"
#include "battle/model/snapshot/snapshot_savers.h"
#include "battle/model/snapshot/staged_files.h"
#include "net/file_utils.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

// Exactly 30 cards still pass; the 31st causes the reset in MakeRequestParam.
constexpr int kMaxCountedCards = 30;
constexpr char kAbsent[] = "null";

template <class Cards>
Cards& OrNew(std::optional<Cards>& cards) {
    return cards ? *cards : cards.emplace();
}

template <class Cards>
int CountOfCards(const std::optional<Cards>& cards) {
    return cards ? cards->AllCount() : 0;
}

// A group that was never made is written as "null", which keeps its place so that the later parts
// do not shift.
template <class Cards>
std::string WriteCards(const std::optional<Cards>& cards) {
    return cards ? cards->Serialize() : kAbsent;
}

// The old group is dropped first, since reading into it would leave keys in place that the text
// does not have.
template <class Cards>
void ReadCards(std::optional<Cards>& cards, std::string_view text) {
    cards.reset();
    if (text != kAbsent) OrNew(cards).Deserialize(text);
}

}  // namespace

// Adds a missing key with count 0. The reference points into the vector, so it is valid only until
// another key is added.
int16_t& BattleTotalityManager::Counter::CountOf(int key) {
    const auto found = std::ranges::find(_count, key, &std::pair<int, int16_t>::first);
    return (found != _count.end() ? *found : _count.emplace_back(key, 0)).second;
}

int BattleTotalityManager::Counter::AllCount() const {
    int sum = 0;
    for (const auto& [key, count] : _count) sum += count;
    return sum;
}

std::string BattleTotalityManager::Counter::Serialize() const {
    std::vector<std::string> items;
    for (const auto& [key, count] : _count) items.push_back(fmt::format("{}:{}", key, count));
    return Join(items, ",");
}

void BattleTotalityManager::Counter::Deserialize(std::string_view text) {
    for (const std::string& item : Split(text, ',')) {
        // A counter with no entries is written as empty text and comes back as one without
        // entries.
        if (item.empty()) continue;
        const std::vector<std::string> entry = Split(item, ':');
        // Assigns and does not add, so for "5:2,5:3" the count of 5 ends as 3.
        CountOf(Parse<int>(entry.at(0))) = Parse<int16_t>(entry.at(1));
    }
}

void BattleTotalityManager::UseCard::Add(const CardMasterValue& card) {
    _rare.Add(card.GetRarity());
    _class.Add(card.GetClass());
}

std::string BattleTotalityManager::UseCard::Serialize() const {
    return fmt::format("{}_{}_{}", AllCount(), _rare.Serialize(), _class.Serialize());
}

// The total in piece 0 is not read, because AllCount sums it from the rarities again. Pieces past
// 2 are ignored, which lets UseUnit pass its longer text here.
void BattleTotalityManager::UseCard::Deserialize(std::string_view text) {
    const std::vector<std::string> pieces = Split(text, '_');
    _rare.Deserialize(pieces.at(1));
    _class.Deserialize(pieces.at(2));
}

void BattleTotalityManager::UseUnit::Add(const CardMasterValue& card) {
    UseCard::Add(card);
    _cate.Add(card._category);
    _soul.Add(card.GetSoul());
}

// Two units of rarity 1, class 4 and category 0, with souls 3 and 5, give "2_1:2_4:2_0:2_3:1,5:1".
std::string BattleTotalityManager::UseUnit::Serialize() const {
    return fmt::format("{}_{}_{}", UseCard::Serialize(), _cate.Serialize(), _soul.Serialize());
}

void BattleTotalityManager::UseUnit::Deserialize(std::string_view text) {
    UseCard::Deserialize(text);
    const std::vector<std::string> pieces = Split(text, '_');
    _cate.Deserialize(pieces.at(3));
    _soul.Deserialize(pieces.at(4));
}

bool BattleTotalityManager::IsItPossibleCounting() { return !VersusManager::Instance().IsWatcher(); }

void BattleTotalityManager::AddUseCard(Ref<FieldCardController> card) {
    if (!IsItPossibleCounting() || !card || card->GetPlayerCamp() != PlayerCamp::kMy) return;
    const CardMasterValue::Ptr row = CardMaster::Instance().TryGetValue(card->GetCardId());
    if (!row) return;
    // The three tests are independent, and each group comes into being only with its first card.
    if (card->IsCharacter()) OrNew(_unit).Add(*row);
    if (card->IsSupport()) OrNew(_support).Add(*row);
    if (card->IsEquipment()) OrNew(_equipment).Add(*row);
}

void BattleTotalityManager::AddGivenDamage(int damage, bool killed) {
    if (IsItPossibleCounting()) _damage += damage;
    if (killed) AddKillCount();
}

void BattleTotalityManager::AddKillCount() {
    if (IsItPossibleCounting()) ++_kill;
}

void BattleTotalityManager::AddComboCount() {
    if (IsItPossibleCounting()) ++_combo;
}

Json BattleTotalityManager::MakeRequestParam() {
    // Has to run before the parameters are built. It clears damage, kills and combos too, and
    // deletes the saved file, so the request then carries three zeros and no card groups.
    if (CountOfCards(_unit) + CountOfCards(_support) + CountOfCards(_equipment) > kMaxCountedCards) Reset();

    Json param = Json::object();
    if (_unit) param["unit"] = _unit->Serialize();
    if (_support) param["support"] = _support->Serialize();
    if (_equipment) param["equipment"] = _equipment->Serialize();
    param["damage"] = _damage;
    param["kill"] = _kill;
    param["combo"] = _combo;
    return param;
}

// "::" is a clear separator because inside a counter a colon is always followed by a number. One
// combo and nothing else gives "null::null::null::0::0::1".
std::string BattleTotalityManager::Serialize() const {
    return fmt::format("{}::{}::{}::{}::{}::{}", WriteCards(_unit), WriteCards(_support), WriteCards(_equipment),
                       _damage, _kill, _combo);
}

// Too few parts make at() throw, possibly after some groups were already replaced; LoadFile resets
// them all when the load reports failure.
void BattleTotalityManager::Deserialize(std::string_view data) {
    const std::vector<std::string> pieces = Split(data, "::");
    ReadCards(_unit, pieces.at(0));
    ReadCards(_support, pieces.at(1));
    ReadCards(_equipment, pieces.at(2));
    _damage = Parse(pieces.at(3));
    _kill = Parse(pieces.at(4));
    _combo = Parse(pieces.at(5));
}

void BattleTotalityManager::SaveFile(StagedFiles& save) const { save.Write(kSaveFileName, EncryptedText(Serialize())); }

void BattleTotalityManager::LoadFile() {
    if (!LoadEncryptedText(kSaveFileName, [this](const std::string& text) { Deserialize(text); })) Reset();
}

void BattleTotalityManager::RemoveFile() { FileUtils::DeleteFile(kSaveFileName, FileUtils::FileType::kData); }

void BattleTotalityManager::Reset() {
    _unit.reset();
    _support.reset();
    _equipment.reset();
    _damage = _kill = _combo = 0;
    RemoveFile();
}

}  // namespace veltrune
