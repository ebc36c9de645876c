#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/data_table.h"

namespace veltrune {

/// A table over whose rows those of `TutorialTable` are laid while a tutorial battle runs. Rows change in place, so
/// whatever already holds one sees the tutorial's values.
template <class Self, class Row, TableText Name, TableText KeyColumn, class TutorialTable>
class OverlaidTable : public BaseDataTable2<Self, Row, Name, KeyColumn> {
public:
    /// A tutorial row that has no live row is ignored.
    void OverwriteFromTutorialMaster() {
        RemoveTutorialMaster();
        for (const auto& [key, tutorialRow] : TutorialTable::Instance().GetValue()) {
            const auto row = this->TryGetValue(key);
            if (!row) continue;
            _originValueList.emplace_back(key, row->Clone());
            row->SetDataFromTutorialMaster(*tutorialRow);
        }
    }

    void RemoveTutorialMaster() {
        for (const auto& [key, origin] : std::exchange(_originValueList, {})) {
            if (const auto row = this->TryGetValue(key)) row->SetData(*origin);
        }
    }

private:
    std::vector<std::pair<uint32_t, std::shared_ptr<Row>>> _originValueList;
};

}  // namespace veltrune
