#pragma once

#include <cstdint>
#include <string>

#include "data/data_table.h"
#include "shared/php_define.h"

namespace veltrune {

struct ClassMasterValueBase : RowFields {
    CardClass _class = Column("class");
    std::string _name = Column("name");
    std::string _fullName = Column("full_name");
    std::string _detailText = Column("detail_text");
};

struct ClassMasterValue : DataRow<ClassMasterValue, ClassMasterValueBase> {};
class ClassMaster : public BaseDataTable2<ClassMaster, ClassMasterValue, "class_master", "class"> {};

struct ClassLevelMasterValueBase : RowFields {
    CardClass _class = Column("class");
    uint32_t _lv = Column("lv");
    uint32_t _needExp = Column("need_exp");    ///< From the previous level to this one.
    uint32_t _totalExp = Column("total_exp");  ///< At which this level is reached.
};

struct ClassLevelMasterValue : DataRow<ClassLevelMasterValue, ClassLevelMasterValueBase> {};
class ClassLevelMaster
    : public BaseDataTable3<ClassLevelMaster, ClassLevelMasterValue, "class_level_master", "class", "lv"> {};

struct CardCategoryNameMasterValueBase : RowFields {
    CardCategory _categoryId = Column("category_id");
    std::string _name = Column("name");
};

struct CardCategoryNameMasterValue : DataRow<CardCategoryNameMasterValue, CardCategoryNameMasterValueBase> {};
class CardCategoryNameMaster : public BaseDataTable2<CardCategoryNameMaster, CardCategoryNameMasterValue,
                                                     "card_category_name_master", "category_id"> {};

/// Names and assets of the classes. Each is the empty text for a class that has none.
class ClassUtils {
public:
    enum class NameKind { kSimple, kFull };

    static std::string GetClassName(CardClass cardClass, NameKind kind);
    /// The class's word in asset paths and sprite names.
    static std::string GetClassFileName(CardClass cardClass);
    static std::string GetClassIconSpriteName(CardClass cardClass);
    static std::string GetBattleBackgroundSpritePath(CardClass cardClass);
};

}  // namespace veltrune
