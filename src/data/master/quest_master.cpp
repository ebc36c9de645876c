/*
 * Sends the quest requests and turns the replies into progress entries for the caller. The normal,
 * special and daily lists share one path and are told apart by the parameter is_special or
 * is_daily, or by having neither. Parsed lists go straight to the callback and are not kept here.
 * When rewards are received, the DataManager gets the reward data first, and the callback then
 * waits behind the display of excess items if the reply reports some.
 */
#include "data/master/quest_master.h"

#include <utility>

#include "data/data_manager.h"
#include "data/time_utils.h"
#include "framework/game_hooks.h"
#include "net/http_manager.h"

namespace veltrune {

namespace {

constexpr char kListPath[] = "/quest/get_list.php";

// Works for any type with a static ParseFromJson. Entries keep the order of the reply, and an
// empty list gives an empty vector.
template <class Entry>
std::vector<Entry> ParseEntries(const Json& list) {
    std::vector<Entry> entries;
    for (const Json& entry : list) entries.push_back(Entry::ParseFromJson(entry));
    return entries;
}

// Here the reply itself is the list, while a daily reply nests it under "list". Entry is deduced
// from the callback's type, so callers need not name it.
template <class Entry>
void RequestList(const Json& parameters, std::function<void(const std::vector<Entry>&)> callback) {
    HttpManager::Instance().PostWithLoading(kListPath, parameters, [callback](const Json& reply) {
        Call(callback, ParseEntries<Entry>(reply));
        return true;
    });
}

// Fetching the daily list and changing a slot are answered in the same form, the list plus the
// next date, so one handler serves both.
void RequestDailyList(const std::string& path, const Json& parameters, DailyQuestMaster::ListCallback callback) {
    HttpManager::Instance().PostWithLoading(path, parameters, [callback](const Json& reply) {
        Call(callback, ParseEntries<DailyQuestMaster::QuestListValue>(Member(reply, "list")),
             TimeUtils::FromServerTime(DateTime::Parse(TextAt(reply, "next_date"))));
        return true;
    });
}

// Without excess items, next runs at once. Otherwise it is only handed to the hook, so the caller
// continues when the hook calls it.
void ShowExcessThen(const Json& reply, const Action& next) {
    if (!HasMember(reply, "items_excess")) return Call(next);
    Hooks().openItemsExcess(reply["items_excess"], next, false);
}

}  // namespace

std::string DailyQuestMasterValueBase::GetTitle(bool newLineFlg) const {
    // No space replaces a removed mark: "Win#n3 times" becomes two lines with the flag, and "Win3
    // times" without it.
    return ReplaceAll(_title, "#n", newLineFlg ? "\n" : "");
}

void QuestMasterValue::RecieveRequest(Action callback) const {
    HttpManager::Instance().PostWithLoading("/quest/recieve.php", {{"quest_id", _questId}},
                                            [callback](const Json& reply) {
                                                DataManager::Instance().RewardFormatResponse(reply);
                                                ShowExcessThen(reply, callback);
                                                return true;
                                            });
}

QuestMaster::QuestListValue QuestMaster::QuestListValue::ParseFromJson(const Json& json) {
    // The braces fill the fields in declaration order. The first three share a type, so reordering
    // them in the struct alone would still compile but mix up the numbers.
    return {NumberAt<uint32_t>(json, "quest_id"), NumberAt<uint32_t>(json, "progress"),
            NumberAt<uint32_t>(json, "progress_max"), static_cast<QuestUserState>(NumberAt(json, "state"))};
}

QuestMaster::SpecialQuestListValue QuestMaster::SpecialQuestListValue::ParseFromJson(const Json& json) {
    return {QuestListValue::ParseFromJson(json), NumberAt<uint32_t>(json, "special_id")};
}

void QuestMaster::GetListRequest(std::function<void(const std::vector<QuestListValue>&)> callback) {
    RequestList(Json::object(), std::move(callback));
}

void QuestMaster::GetSpecialListRequest(std::function<void(const std::vector<SpecialQuestListValue>&)> callback) {
    RequestList({{"is_special", 1}}, std::move(callback));
}

void QuestMaster::AllRecieveRequest(std::function<void(const std::string&)> callback, bool spFlg) {
    HttpManager::Instance().PostWithLoading(
        "/quest/all_recieve.php", {{"is_special", spFlg ? 1 : 0}}, [callback](const Json& reply) {
            DataManager::Instance().RewardFormatResponse(Member(reply, "item_response"));
            ShowExcessThen(reply,
                           [callback, itemFormat = TextAt(reply, "item_format")] { Call(callback, itemFormat); });
            return true;
        });
}

DailyQuestMaster::QuestListValue DailyQuestMaster::QuestListValue::ParseFromJson(const Json& json) {
    return {SpecialQuestListValue::ParseFromJson(json), NumberAt<uint32_t>(json, "u_id"),
            TimeUtils::FromServerTime(DateTime::Parse(TextAt(json, "date")))};
}

void DailyQuestMaster::GetListRequest(ListCallback callback) {
    RequestDailyList(kListPath, {{"is_daily", 1}}, std::move(callback));
}

void DailyQuestMaster::ChangeRequest(uint32_t uid, ListCallback callback) {
    RequestDailyList("/quest/daily_quest_change.php", {{"id", uid}}, std::move(callback));
}

}  // namespace veltrune
