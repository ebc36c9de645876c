/*
 * Answers questions about a class from two sources: its names come from the class table, while its
 * file word, icon sprite and battle background come from a switch fixed in code. A class added to
 * the table therefore also needs a case in AssetsOf before it has any assets.
 */
#include "data/master/class_master.h"

namespace veltrune {

namespace {

struct ClassAssets {
    const char* fileName = "";
    const char* iconSprite = "";
    const char* battleBackground = "";
};

ClassAssets AssetsOf(CardClass cardClass) {
    switch (cardClass) {
        case CardClass::kSev: return {"Sev", "Mark1", "Image/Background/Battle/201/201"};
        case CardClass::kRud: return {"Rud", "Mark2", "Image/Background/Battle/301/301"};
        case CardClass::kLume: return {"Lume", "Mark3", "Image/Background/Battle/401/401"};
        case CardClass::kGesh: return {"Gesh", "Mark4", "Image/Background/Battle/501/501"};
        case CardClass::kBrum: return {"Brum", "Mark5", "Image/Background/Battle/601/601"};
        // The member defaults make this three empty strings rather than null pointers, which the
        // conversion to std::string in the getters could not take.
        default: return {};
    }
}

}  // namespace

std::string ClassUtils::GetClassName(CardClass cardClass, NameKind kind) {
    const auto row = ClassMaster::Instance().TryGetValue(static_cast<uint32_t>(cardClass));
    if (!row) return "";
    switch (kind) {
        case NameKind::kSimple: return row->_name;
        case NameKind::kFull: return row->_fullName;
    }
    return "";
}

std::string ClassUtils::GetClassFileName(CardClass cardClass) { return AssetsOf(cardClass).fileName; }

std::string ClassUtils::GetClassIconSpriteName(CardClass cardClass) { return AssetsOf(cardClass).iconSprite; }

std::string ClassUtils::GetBattleBackgroundSpritePath(CardClass cardClass) {
    return AssetsOf(cardClass).battleBackground;
}

}  // namespace veltrune
