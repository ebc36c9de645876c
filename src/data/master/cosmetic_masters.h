/*
 * Maps the sleeve, mat and leader skin tables to rows and adds lookups for their textures,
 * defaults and order. A Base struct binds fields to column names, the DataRow around it adds
 * behaviour, and the table class finds rows by the id column named last in its template arguments.
 * The path builders of sleeves and mats are static and take an id, so a texture can be named
 * without its row.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct SleeveMasterValueBase : RowFields {
    uint32_t _sleeveId = Column("sleeve_id");
    // Display order, used by GetSortAscList; mats have no such column and go by their id.
    uint32_t _sortId = Column("sort_id");
    CardClass _class = Column("class");
    std::string _name = Column("name");
};

struct SleeveMasterValue : DataRow<SleeveMasterValue, SleeveMasterValueBase> {};

class SleeveMaster : public BaseDataTable2<SleeveMaster, SleeveMasterValue, "sleeve_master", "sleeve_id"> {
public:
    static std::string GetUITextureName(uint32_t sleeveId);
    static std::string GetCardBackTextureName(uint32_t sleeveId);
    static std::string GetDeckTextureName(uint32_t sleeveId);

    /// Copies of all rows, by sort id.
    RowList GetSortAscList() const;
    // Looks up the same sleeve id that prebuilt decks are given when they are drawn in a list
    // cell.
    RowPtr GetDefaultSleeveMasterValue() const { return GetValueFromPrimaryKey(SettingDefault::kDeckSleeve); }
};

struct MatMasterValueBase : RowFields {
    uint32_t _matId = Column("mat_id");
    CardClass _class = Column("class");
    std::string _name = Column("name");
};

// The getters pass the row's own id to the static builders of MatMaster, so each path format is
// written in one place.
struct MatMasterValue : DataRow<MatMasterValue, MatMasterValueBase> {
    std::string GetBattleTexturePath() const;
    std::string GetDeckTexturePath() const;
    std::string GetIconTexturePath() const;
};

class MatMaster : public BaseDataTable2<MatMaster, MatMasterValue, "mat_master", "mat_id"> {
public:
    static std::string GetBattleTexturePath(uint32_t matId);
    static std::string GetDeckTexturePath(uint32_t matId);
    static std::string GetIconTexturePath(uint32_t matId);
    static std::string GetUITextureName(uint32_t matId);

    /// Copies of all rows, by mat id.
    RowList GetSortAscList() const;
    RowPtr GetDefaultMatMasterValue() const { return GetValueFromPrimaryKey(SettingDefault::kDeckMat); }
};

/// The portraits of a leader; the number is part of the picture's path.
enum class LeaderExpression { kNormal = 1, kSmile = 2, kSurprise = 3, kDecide = 4, kImpatient = 5 };

struct LeaderSkinMasterValueBase : RowFields {
    uint32_t _skinId = Column("skin_id");
    CardClass _defaultClass = Column("default_class");  ///< 0 unless this is its class's default skin.
    std::string _name = Column("name");
    // The class whose skin list holds this skin. When it equals the default class, CheckViewedSkin
    // counts the skin as seen without reading the record.
    CardClass _class = Column("class");
    std::string _cv = Column("cv");
    // Cues in the sheet of the skin's class.
    std::string _titleVoice = Column("title_voice");
    std::string _admissionVoice = Column("admission_voice");
    std::string _battleStartVoice = Column("battle_start_voice");
    std::string _battleStartMirrorVoice = Column("battle_start_mirror_voice");
    std::string _gameVoice1 = Column("game_voice1");
    std::string _gameVoice2 = Column("game_voice2");
    std::string _resultVoice = Column("result_voice");
    std::string _stabbedVoice = Column("stabbed_voice");
    std::string _emotVoice1 = Column("emot_voice1");
    std::string _emotVoice2 = Column("emot_voice2");
    std::string _emotVoice3 = Column("emot_voice3");
    std::string _emotVoice4 = Column("emot_voice4");
    std::string _emotVoice5 = Column("emot_voice5");
};

struct LeaderSkinMasterValue : DataRow<LeaderSkinMasterValue, LeaderSkinMasterValueBase> {
    // Holds the seen skin ids on the device. Under another name the old record would not be found,
    // and skins seen before would be new again.
    static constexpr char kViewedSkinFileName[] = "viewed_skin.dat";

    std::string GetTexturePath(LeaderExpression expression) const;
    /// Whether the skin was looked at before on this device. Asking counts as looking.
    bool CheckViewedSkin() const;
};

class LeaderSkinMaster
    : public BaseDataTable2<LeaderSkinMaster, LeaderSkinMasterValue, "leader_skin_master", "skin_id"> {
public:
    using ExpressionKind = LeaderExpression;

    /// 1 when the class has no default skin.
    uint32_t GetDefaultSkinID(CardClass cardClass) const;
    // Matches the class column, not the default class, so skins that are nobody's default are
    // listed too.
    RowList GetClassSkinList(CardClass cardClass) const;
};

}  // namespace veltrune
