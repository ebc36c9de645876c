#pragma once

#include <string>
#include <string_view>

#include "battle/events/field_event_base.h"

namespace veltrune {

/// Summons random units from the user's hand or deck.
class FieldEventRandomSummon : public FieldEventBase {
public:
    enum class From { kHand = 1, kDeck = 2 };

    /// Which cards qualify and how many are summoned, from a text like "soul:3,cond:<=,category:2,num:2".
    struct SummonConditions {
        explicit SummonConditions(std::string_view args);
        bool Admits(const CardMasterValue& card) const;

        /// Only a threshold of 1 or more filters.
        int soul;
        std::string cond;
        int category;
        int num;
    };

    bool Proc(const FieldEventModel::Ptr& eventData) override;

    /// Whether "y cond x" holds; false for an unknown `cond`.
    static bool CheckCond(int x, int y, std::string_view cond);

private:
    void SummonPicks(const FieldEventModel& event, const SupportMasterValue& support);
};

}  // namespace veltrune
