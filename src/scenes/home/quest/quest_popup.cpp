/*
 * Shows daily, normal and special quests on three tabs, one table at a time. SetLayout marks the
 * popup busy, lets the old table close, then Load asks for the list of _kind, and ShowTable puts
 * up the result and clears the busy flag. While _isConnect is set, changes of tab are dropped,
 * though the caller's end action still runs. Reloads set _kind to kNone first, since SetLayout
 * ignores the page already shown. On the daily page OnUpdate counts down to the next permitted
 * swap, after which the change buttons are enabled.
 */
#include "scenes/home/quest/quest_popup.h"

#include <algorithm>

#include "data/time_utils.h"
#include "framework/framework.h"
#include "net/http_manager.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/present/present_recieve_popup.h"
#include "scenes/home/quest/daily_quest_table_view.h"
#include "scenes/home/quest/quest_table_view.h"

namespace veltrune {
namespace {

using enum QuestPopup::MainLayoutKind;

constexpr float kLayoutWait = 0.1f;
constexpr Color kClosedTabTint = Color::Hex(0x787878);
// Indexed by the value of MainLayoutKind, so the order must match: kDaily gives Popup/Tabs/Daily.
const std::vector<std::string> kPageNames = {"Daily", "Normal", "Special"};

std::string TabPath(QuestPopup::MainLayoutKind kind) { return "Popup/Tabs/" + kPageNames.at(static_cast<int>(kind)); }
std::string PagePath(QuestPopup::MainLayoutKind kind) {
    return "Popup/Values/" + kPageNames.at(static_cast<int>(kind));
}

}  // namespace

Ref<QuestPopup> QuestPopup::Create(uint32_t dailyCampaign, bool isSpecialQuest, bool isQuestIcon, bool isSpQuestIcon) {
    const auto popup = WidgetManager::CreateTemplate<QuestPopup>("UI/Scenes/HomeScene/QuestPopup");
    popup->_dailyCampaign = dailyCampaign;
    popup->SetupPages(isSpecialQuest);
    // Must follow SetupPages, whose SetReceivable(kind, 0) hides the normal and special icons.
    // These flags stand until a page is loaded and its own count decides.
    popup->GetChildren(TabPath(kDaily) + "/Icon").SetActive(false);
    popup->GetChildren(TabPath(kNormal) + "/Icon").SetActive(isQuestIcon);
    popup->GetChildren(TabPath(kSpecial) + "/Icon").SetActive(isSpQuestIcon);
    popup->SetLayout(kDaily);

    popup->ShowOnFooter(HomeSceneBattleUI::SubViewKind::kQuest);
    for (const FooterKind tab : {FooterKind::kBook, FooterKind::kShop, FooterKind::kOthers}) {
        popup->OverrideFooter(tab, [popup, tab] {
            popup->Close();
            popup->_mainUI->SetFooterKind(tab, true);
        });
    }
    return popup;
}

void QuestPopup::SetupPages(bool isSpecialQuest) {
    SetupTabs(kPageNames);
    for (const MainLayoutKind kind : {kDaily, kNormal, kSpecial}) {
        // The tap's end action has to run either way, so a refused tap passes it to Delay.
        SetButtonCallback(TabPath(kind), [this, kind](Action end) {
            if (HttpManager::Instance().IsWait()) return SetLayout(kind, end);
            Delay(MyClickProcess::kProcessWait, end);
        });
    }
    for (const MainLayoutKind kind : {kNormal, kSpecial}) {
        SetButtonMotionAndCallback(PagePath(kind) + "/AllButton", [this] { RecieveAll(); });
        SetReceivable(kind, 0);
    }
    _isSpecialQuest = isSpecialQuest;
    if (isSpecialQuest) return;
    SetButtonEnabled(TabPath(kSpecial), false);
    ShowSpecialTabClosed();
}

void QuestPopup::ShowSpecialTabClosed() const {
    // Load calls this after SetTabsButton, so the closed tint is the last colour the tab gets.
    if (_isSpecialQuest) return;
    ReplaceSpriteColor(TabPath(kSpecial), kClosedTabTint);
    ReplaceTextColor(TabPath(kSpecial) + "/Label", kClosedTabTint);
}

void QuestPopup::SetLayout(MainLayoutKind kind, Action end) {
    if (kind == _kind || _isConnect) {
        if (end) Delay(kLayoutWait, end);
        return;
    }
    _kind = kind;
    // Stops the countdown in OnUpdate while the new page loads.
    _dailyQuestNextDate.reset();
    _isConnect = true;

    const Action load = Bind([this, end] { Load(end); });
    if (const Ref<CommonTableView> table = std::exchange(_table, nullptr)) {
        table->ScrollPositionReset();
        return table->VerticalCloseEffect(load);
    }
    // Without a table there is no close effect to wait for, so Load follows a short delay instead.
    Delay(kLayoutWait, load);
}

void QuestPopup::Load(const Action& end) {
    SetTabsButton(static_cast<int>(_kind));
    ShowSpecialTabClosed();
    if (_kind == kDaily) return LoadDaily(end);
    if (_kind == kNormal) {
        return QuestMaster::GetListRequest(
            Bind([this, end](const QuestTableView::List& list) { ShowQuests<QuestTableView>(list, end); }));
    }
    QuestMaster::GetSpecialListRequest(
        Bind([this, end](const SpecialQuestTableView::List& list) { ShowQuests<SpecialQuestTableView>(list, end); }));
}

void QuestPopup::LoadDaily(const Action& end) {
    DailyQuestMaster::GetListRequest(Bind([this, end](const DailyQuestTableView::List& list, DateTime nextDate) {
        _dailyQuestNextDate = nextDate;
        _dailyTable =
            DailyQuestTableView::Create(GetChildren(PagePath(kDaily) + "/TableView"), list, true, _dailyCampaign);
        _dailyTable->SetScrollBarLocalPosition(16, -100, 0);
        _dailyTable->SetUpdateListCallback(Bind(&QuestPopup::DailyUpdateListCallback));
        _dailyTable->SetChangeButtonCallback(Bind([this](DateTime date) {
            _dailyQuestNextDate = date;
            ShowCountdown();
        }));
        // Needs the table and the date just stored; with no wait left it enables the change
        // buttons, which Create greys.
        ShowCountdown();
        ShowTable(_dailyTable, end);
    }));
}

template <class View>
void QuestPopup::ShowQuests(const typename View::List& list, const Action& end) {
    // With two of five quests in state kClear the number reads 2, and the receive-all button and
    // the tab's icon are on; with none the number is 0 and both are off.
    SetReceivable(_kind, std::ranges::count(list, QuestUserState::kClear, &QuestMaster::QuestListValue::_state));
    const Ref<View> table = View::Create(GetChildren(PagePath(_kind) + "/TableView"), list);
    table->SetRecieveButtonCallback(Bind(&QuestPopup::RecieveButtonCallback));
    ShowTable(table, end);
}

void QuestPopup::ShowTable(Ref<CommonTableView> table, const Action& end) {
    _table = table;
    // Cleared before the opening effect, so another tab can be chosen while it plays.
    _isConnect = false;
    table->VerticalOpenEffect(end);
}

void QuestPopup::SetReceivable(MainLayoutKind kind, int count) {
    ReplaceTextString(PagePath(kind) + "/Number/Value", count);
    SetAllRecieveButtonEnabled(kind, count > 0);
    GetChildren(TabPath(kind) + "/Icon").SetActive(count > 0);
}

void QuestPopup::SetAllRecieveButtonEnabled(MainLayoutKind kind, bool enabled) {
    SetReceiveButtonEnabled(PagePath(kind) + "/AllButton", enabled);
}

void QuestPopup::RecieveAll() {
    const Action reload = Bind([this] {
        // ReloadPage drops _table without a close effect, so it is played here first.
        if (!_table) return RecieveButtonCallback();
        _table->VerticalCloseEffect(Bind(&QuestPopup::RecieveButtonCallback));
    });
    QuestMaster::AllRecieveRequest(
        [reload](const std::string& rewards) {
            PresentRecievePopup::Show(rewards, PresentRecievePopup::PopupKind::kRewards, reload);
        },
        _kind == kSpecial);
}

void QuestPopup::RecieveButtonCallback() {
    ReloadPage();
    HomeSceneManager::Current()->UpdateMainUI();
}

void QuestPopup::DailyUpdateListCallback() {
    _kind = kNone;
    _table = nullptr;
    SetLayout(kDaily);
}

void QuestPopup::ReloadPage() {
    if (_isConnect) return;
    _table = nullptr;
    // The argument is taken before SetLayout starts, so it receives the old kind while _kind is
    // already kNone.
    SetLayout(std::exchange(_kind, kNone));
}

void QuestPopup::OnUpdate() {
    _updateTime += Time::DeltaTime();
    if (_updateTime < 1) return;
    // The remainder is dropped: frames of 0.4 s trigger at 1.2 s, and the next count starts from
    // 0.
    _updateTime = 0;
    if (_dailyQuestNextDate && _dailyTable) ShowCountdown();
}

// Without a wait there is no time to show, and the caption alone says that a quest may be changed now.
void QuestPopup::ShowCountdown() {
    const int64_t left = _dailyQuestNextDate->ToUnixTime() - TimeUtils::NowUnixTime();
    ReplaceTextString("Popup/Values/Daily/UpdateTime/Caption",
                      left > 0 ? "次に変更できるまで" : "クエストを1つ変更できます");
    ReplaceTextString("Popup/Values/Daily/UpdateTime/Value", left > 0 ? TimeUtils::MakeRemainingTimeString(left) : "");
    if (left > 0) return;
    // With the date gone, OnUpdate leaves the countdown alone until a swap or a reload stores a
    // new one.
    _dailyQuestNextDate.reset();
    _dailyTable->SetChangeButtonEnabled(true);
}

VELTRUNE_COMPONENT(QuestPopup);

}  // namespace veltrune
