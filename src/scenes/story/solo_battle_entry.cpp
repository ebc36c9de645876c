/*
 * Shared steps on the way into a solo battle: showing the class level, sending the player to the
 * card book, and registering the entry with the server. The battle goes on from `onAccepted`,
 * which runs in the reply.
 */
#include "scenes/story/solo_battle_entry.h"

#include "battle/ui/result/class_level_widgets.h"
#include "data/master/class_master.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "framework/popup/common_popups.h"
#include "net/http_manager.h"
#include "net/track_event.h"
#include "scenes/home/home_scene_manager.h"

namespace veltrune::SoloBattleEntry {

void ShowClassLevel(const WidgetBase& view, const SceneObject& gauge, CardClass cls) {
    const auto record = UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls));
    ClassLevelIcon::Create(cls, record->_lv, 3, gauge.GetChildren("Icon"))->SetLocalScale(0.7f);
    ShowLevelGauge(view, gauge, cls);
}

void ShowLevelGauge(const WidgetBase& view, const SceneObject& gauge, CardClass cls) {
    const auto classId = static_cast<uint32_t>(cls);
    const auto record = UserClass::Instance().GetValueFromPrimaryKey(classId);
    const ClassLevelMaster& levels = ClassLevelMaster::Instance();
    const auto next = levels.TryGetValue(classId, record->_lv + 1);
    // No row for the next level means the top level: the bar is drawn full as 1 of 1 and the text
    // is hidden.
    if (!next) {
        view.SetProgressBarNumber(gauge, 1, 1);
        return gauge.GetChildren("NextExp").SetActive(false);
    }
    // Shown again explicitly, since an earlier call for a top-level class may have hidden it on
    // this gauge.
    gauge.GetChildren("NextExp").SetActive(true);
    const auto present = levels.TryGetValue(classId, record->_lv);
    // Experience is a running total, so the level's start is taken off. With 130 owned, a start of
    // 100, 50 needed and a next total of 150, the bar shows 30 of 50 and the text "Next 20". Level
    // 1 starts at 0.
    const int64_t floor = record->_lv > 1 && present ? present->_totalExp : 0;
    const int64_t exp = record->_exp;
    view.SetProgressBarNumber(gauge, exp - floor, next->_needExp);
    view.ReplaceTextString(gauge.GetChildren("NextExp"), fmt::format("Next {}", next->_totalExp - exp));
}

void OfferDeckBook() {
    const auto popup = CommonButtonPopup::Create("使用できるデッキがありません。", "ブックへ");
    popup->SetPopupButtonCallback(
        [] { HomeSceneManager::ReplaceScene(FooterKind::kBook, HomeSceneBattleUI::ViewKind::kMain); });
    popup->Open();
}

void Request(BattleKind kind, uint32_t deckId, Action onAccepted) {
    HttpManager::Instance().PostWithLoading("/story/entry.php", {{"deck_no", deckId}}, [=](const Json& reply) {
        // The user data is renewed first, so `onAccepted` already sees the state after the entry.
        UserData::Instance().SetValue(reply.at("user_data"));
        TrackEvent::TrackEventSend(fmt::format("battle_kind{}", static_cast<int>(kind)), 1);
        onAccepted();
        return true;
    });
}

}  // namespace veltrune::SoloBattleEntry
