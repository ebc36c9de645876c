#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/data_table.h"
#include "data/master/dated_row.h"
#include "engine/base/action.h"
#include "shared/php_define.h"

namespace veltrune {

/// The columns of a daily quest, which the other quests have too.
struct DailyQuestMasterValueBase : RowFields {
    uint32_t _questId = Column("quest_id");
    // The condition, which only the server reads.
    uint32_t _scene = Column("scene");
    uint32_t _category = Column("category");
    uint32_t _terms1 = Column("terms1");
    uint32_t _terms2 = Column("terms2");
    uint32_t _terms3 = Column("terms3");
    uint32_t _num1 = Column("num1");
    uint32_t _num2 = Column("num2");

    std::string _reward = Column("reward");
    std::string _title = Column("title");
    uint32_t _specialId = Column("special_id");

    /// The title with its "#n" marks made line breaks, or removed.
    std::string GetTitle(bool newLineFlg) const;
};

struct QuestMasterValueBase : DailyQuestMasterValueBase {
    uint32_t _rank = Column("rank");  ///< Difficulty, in stars.
};

struct QuestMasterValue : DataRow<QuestMasterValue, QuestMasterValueBase> {
    /// Receives the reward, and calls back once the player has seen what did not fit.
    void RecieveRequest(Action callback) const;
};

/// Normal and special quests. The player's progress is not kept in a table: each list is fetched when it is shown.
class QuestMaster : public BaseDataTable2<QuestMaster, QuestMasterValue, "quest_master", "quest_id"> {
public:
    /// The player's progress in one quest.
    struct QuestListValue {
        uint32_t _questId = 0;
        uint32_t _progress = 0;
        uint32_t _progressMax = 0;
        QuestUserState _state = QuestUserState::kNone;

        static QuestListValue ParseFromJson(const Json& json);
        uint32_t GetQuestID() const { return _questId; }
        uint32_t GetProgress() const { return _progress; }
        uint32_t GetProgressMax() const { return _progressMax; }
        QuestUserState GetState() const { return _state; }
    };

    struct SpecialQuestListValue : QuestListValue {
        uint32_t _specialId = 0;

        static SpecialQuestListValue ParseFromJson(const Json& json);
        uint32_t GetSpecialID() const { return _specialId; }
    };

    static void GetListRequest(std::function<void(const std::vector<QuestListValue>&)> callback);
    static void GetSpecialListRequest(std::function<void(const std::vector<SpecialQuestListValue>&)> callback);
    /// Receives every cleared quest of the normal or the special list, and calls back with their reward texts.
    static void AllRecieveRequest(std::function<void(const std::string& itemFormat)> callback, bool spFlg);
};

struct DailyQuestMasterValue : DataRow<DailyQuestMasterValue, DailyQuestMasterValueBase> {};

class DailyQuestMaster
    : public BaseDataTable2<DailyQuestMaster, DailyQuestMasterValue, "daily_quest_master", "quest_id"> {
public:
    /// One of the player's daily slots.
    struct QuestListValue : QuestMaster::SpecialQuestListValue {
        uint32_t _uid = 0;
        DateTime _date;

        static QuestListValue ParseFromJson(const Json& json);
        uint32_t GetUID() const { return _uid; }
        /// When the slot changes next.
        DateTime GetDate() const { return _date; }
    };

    using ListCallback = std::function<void(const std::vector<QuestListValue>&, DateTime nextDate)>;

    static void GetListRequest(ListCallback callback);
    /// Swaps the quest of one slot for another.
    static void ChangeRequest(uint32_t uid, ListCallback callback);
};

struct SpecialQuestMasterValueBase : DatedRowFields {
    uint32_t _specialId = Column("special_id");
    std::string _title = Column("title");
};

/// A group of special quests.
struct SpecialQuestMasterValue : DataRow<SpecialQuestMasterValue, SpecialQuestMasterValueBase> {};
class SpecialQuestMaster
    : public BaseDataTable2<SpecialQuestMaster, SpecialQuestMasterValue, "special_quest_master", "special_id"> {};

struct DailyQuestCampaignMasterValueBase : DatedRowFields {
    uint32_t _uniqueId = Column("unique_id");
    uint32_t _scale = Column("scale");  ///< Multiplies the rewards.
};

struct DailyQuestCampaignMasterValue : DataRow<DailyQuestCampaignMasterValue, DailyQuestCampaignMasterValueBase> {};
class DailyQuestCampaignMaster : public BaseDataTable2<DailyQuestCampaignMaster, DailyQuestCampaignMasterValue,
                                                       "daily_quest_campaign_master", "unique_id"> {};

}  // namespace veltrune
