#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"

namespace veltrune {

struct BattleTerminologyMasterValueBase : RowFields {
    uint32_t _uId = Column("u_id");
    std::string _name = Column("name");
    std::string _content = Column("content");
};

struct BattleTerminologyMasterValue : DataRow<BattleTerminologyMasterValue, BattleTerminologyMasterValueBase> {};

/// The glossary of the terms that card texts put in brackets.
class BattleTerminologyMaster : public BaseDataTable2<BattleTerminologyMaster, BattleTerminologyMasterValue,
                                                      "battle_terminology_master", "u_id"> {
public:
    /// Ignores what follows a ":" in `name`. Null for an unknown term.
    RowPtr GetValueFromName(std::string_view name) const;
    /// The known terms of `text`: those in 「」, then in [], then in 【】. `returnInMark` keeps their brackets.
    std::vector<std::string> SearchEmpasisName(std::string_view text, bool returnInMark) const;
    /// `text` with its terms in colour tags. A term may run across a line break.
    std::string Highlight(const std::string& text) const;
};

}  // namespace veltrune
