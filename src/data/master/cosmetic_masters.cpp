/*
 * Builds texture paths for sleeves, mats and leader skins, gives sorted lists of sleeves and mats,
 * and keeps a record on the device of the skins that were looked at. Paths are made from ids
 * alone, so no row or picture is checked for. The record is a list of skin ids joined by colons.
 * CheckViewedSkin reads it again on every call for a skin that is not its class's default, and
 * extends it when the skin is not in it.
 */
#include "data/master/cosmetic_masters.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "engine/base/log.h"
#include "net/file_utils.h"

namespace veltrune {

namespace {

// Returned by GetDefaultSkinID without looking for a row of that id.
constexpr uint32_t kFallbackSkinId = 1;

template <class Row, class Key>
std::vector<std::shared_ptr<Row>> SortedCopies(std::vector<std::shared_ptr<Row>> rows, Key key) {
    // The list holds clones, so a caller that changes a row in it leaves the table's own row as it
    // was.
    for (auto& row : rows) row = row->Clone();
    std::ranges::stable_sort(rows, {}, key);
    return rows;
}

/// The skins that count as seen on a device that has no record yet.
std::string DefaultSkinIds() {
    std::vector<std::string> ids;
    for (const CardClass cardClass : kDeckClasses)
        ids.push_back(std::to_string(LeaderSkinMaster::Instance().GetDefaultSkinID(cardClass)));
    return Join(ids, ":");
}

}  // namespace

std::string SleeveMaster::GetUITextureName(uint32_t sleeveId) { return fmt::format("Image/Sleeve/{}/UI", sleeveId); }
std::string SleeveMaster::GetCardBackTextureName(uint32_t sleeveId) {
    return fmt::format("Image/Sleeve/{}/3DSleeve", sleeveId);
}
std::string SleeveMaster::GetDeckTextureName(uint32_t sleeveId) {
    return fmt::format("Image/Sleeve/{}/Deck", sleeveId);
}

SleeveMaster::RowList SleeveMaster::GetSortAscList() const {
    return SortedCopies(GetValueToList(), &SleeveMasterValue::_sortId);
}

std::string MatMasterValue::GetBattleTexturePath() const { return MatMaster::GetBattleTexturePath(_matId); }
std::string MatMasterValue::GetDeckTexturePath() const { return MatMaster::GetDeckTexturePath(_matId); }
std::string MatMasterValue::GetIconTexturePath() const { return MatMaster::GetIconTexturePath(_matId); }

std::string MatMaster::GetBattleTexturePath(uint32_t matId) { return fmt::format("Image/Mat/{}/Mat", matId); }
std::string MatMaster::GetDeckTexturePath(uint32_t matId) { return fmt::format("Image/Mat/{}/Deck", matId); }
std::string MatMaster::GetIconTexturePath(uint32_t matId) { return fmt::format("Image/Mat/{}/Icon", matId); }
std::string MatMaster::GetUITextureName(uint32_t matId) { return fmt::format("Image/Mat/{}/Select", matId); }

MatMaster::RowList MatMaster::GetSortAscList() const { return SortedCopies(GetValueToList(), &MatMasterValue::_matId); }

// Skin 7 with kSmile gives Image/Skin/7/2, so renumbering the expressions would point to other
// pictures.
std::string LeaderSkinMasterValue::GetTexturePath(LeaderExpression expression) const {
    return fmt::format("Image/Skin/{}/{}", _skinId, static_cast<int>(expression));
}

bool LeaderSkinMasterValue::CheckViewedSkin() const {
    if (_defaultClass == _class) return true;

    const std::optional<std::string> stored = FileUtils::Load(kViewedSkinFileName, FileUtils::FileType::kData);
    // Ids are compared whole, so skin 1 is not taken as seen because 12 is in the record.
    for (const std::string& piece : Split(stored.value_or(""), StringSplit::kFirst)) {
        if (TryParse<uint32_t>(piece) == _skinId) return true;
    }
    try {
        // With no file yet, default ids 1, 2 and 3 and skin 12 give 1:2:3:12; looking at skin 15
        // then gives 1:2:3:12:15.
        FileUtils::Save(kViewedSkinFileName, fmt::format("{}:{}", stored ? *stored : DefaultSkinIds(), _skinId),
                        FileUtils::FileType::kData);
    } catch (const std::system_error& error) {
        // The skin is only marked new again next time, which is no reason to leave the list of skins unfinished.
        Log::Warning("{} cannot be written: {}", kViewedSkinFileName, error.what());
    }
    return false;
}

uint32_t LeaderSkinMaster::GetDefaultSkinID(CardClass cardClass) const {
    // Rows that are no class's default hold 0 in this column, so a class value of 0 would match
    // one of them.
    const RowPtr row = FindFirst([=](const LeaderSkinMasterValue& skin) { return skin._defaultClass == cardClass; });
    return row ? row->_skinId : kFallbackSkinId;
}

LeaderSkinMaster::RowList LeaderSkinMaster::GetClassSkinList(CardClass cardClass) const {
    return FindAll([=](const LeaderSkinMasterValue& skin) { return skin._class == cardClass; });
}

}  // namespace veltrune
