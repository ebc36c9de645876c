#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/date_time.h"
#include "scenes/home/battle_menu_popup.h"

namespace veltrune {

class CommonTableView;
class DailyQuestTableView;

/// Daily, normal and special quests. A page is fetched each time it is chosen.
class QuestPopup : public BattleMenuPopup {
public:
    enum class MainLayoutKind { kNone = -1, kDaily, kNormal, kSpecial };

    /// The values are those of the battle menu. The caller opens it.
    static Ref<QuestPopup> Create(uint32_t dailyCampaign, bool isSpecialQuest, bool isQuestIcon, bool isSpQuestIcon);

    void OnUpdate() override;

private:
    void SetupPages(bool isSpecialQuest);
    /// Greys the special tab while special quests are closed; choosing a tab restyles every tab.
    void ShowSpecialTabClosed() const;
    void SetLayout(MainLayoutKind kind, Action end = nullptr);
    void Load(const Action& end);
    void LoadDaily(const Action& end);
    template <class View>
    void ShowQuests(const typename View::List& list, const Action& end);
    void ShowTable(Ref<CommonTableView> table, const Action& end);
    void SetReceivable(MainLayoutKind kind, int count);
    void SetAllRecieveButtonEnabled(MainLayoutKind kind, bool enabled);
    void RecieveAll();
    void RecieveButtonCallback();
    void DailyUpdateListCallback();
    void ReloadPage();
    void ShowCountdown();

    MainLayoutKind _kind = MainLayoutKind::kNone;
    Ref<CommonTableView> _table;
    Ref<DailyQuestTableView> _dailyTable;
    /// From when a daily quest may be swapped; set while the countdown runs.
    std::optional<DateTime> _dailyQuestNextDate;
    float _updateTime = 0;
    bool _isConnect = false;
    uint32_t _dailyCampaign = 0;
    bool _isSpecialQuest = false;
};

}  // namespace veltrune
