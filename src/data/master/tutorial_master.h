#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/data_table.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

// The tutorial's replacements for cards, units, equipment and supports stand beside the tables that they overlay.

struct TutorialDeckMasterValueBase : RowFields {
    using CardIds = std::array<uint32_t, SettingMax::kBattleDeckCard>;

    TutorialProgress _tutorialProgress = Column("tutorial_progress");
    PlayerCamp _camp = Column("camp");
    uint32_t _skinId = Column("skin_id");
    uint32_t _sleeveId = Column("sleeve_id");
    uint32_t _matId = Column("mat_id");
    uint32_t _commonAiId = Column("common_ai_id");
    uint32_t _classAiId = Column("class_ai_id");
    uint32_t _aiStrengthId = Column("ai_strength_id");
    CardIds _ids = ReadIds();  ///< The columns "id1" to "id30", in drawing order.

    CardIds ReadIds() const;
};

/// One side of a tutorial battle.
struct TutorialDeckMasterValue : DataRow<TutorialDeckMasterValue, TutorialDeckMasterValueBase> {
    /// The card ids without the first empty place.
    std::vector<uint32_t> GetDeck() const;
};

class TutorialDeckMaster : public BaseDataTable3<TutorialDeckMaster, TutorialDeckMasterValue, "tutorial_deck_master",
                                                 "tutorial_progress", "camp"> {};

struct TutorialScenarioMasterValueBase : RowFields {
    TutorialProgress _tutorialProgress = Column("tutorial_progress");
    uint32_t _startScenarioId = Column("start_scenario_id");
    uint32_t _skipScenarioId = Column("skip_scenario_id");  ///< Played when the start scenario is skipped.
    uint32_t _endScenarioId = Column("end_scenario_id");
};

struct TutorialScenarioMasterValue : DataRow<TutorialScenarioMasterValue, TutorialScenarioMasterValueBase> {};

class TutorialScenarioMaster : public BaseDataTable2<TutorialScenarioMaster, TutorialScenarioMasterValue,
                                                     "tutorial_scenario_master", "tutorial_progress"> {
public:
    /// Null for a step without scenarios.
    RowPtr GetValueFromTutorialProgress(TutorialProgress progress) const {
        return TryGetValue(static_cast<uint32_t>(progress));
    }
};

}  // namespace veltrune
