/*
 * Describes the developer options to the debug console as a table of entries and carries out what
 * they ask. Small helpers turn member function pointers into text, toggle and button entries, and
 * the time scale is written out by hand as the one number entry. The state lies in the singleton
 * or in the engine and the other managers, not in the entries, so the same settings can also be
 * changed from code without the console falling out of step.
 */
#include "debug/debug_options.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/events/field_event_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "data/data_manager.h"
#include "debug/ai_battle_setting_scene_manager.h"
#include "debug/debug_window.h"
#include "debug/special_card_check_scene_manager.h"
#include "engine/core/time.h"
#include "framework/scene/scene_base.h"
#include "net/common_define.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

using Kind = ConsoleEntry::Kind;

// The pointer is called on the singleton when the text is wanted, not when the entry is built, so
// a table made once still shows the scene or user of the moment.
ConsoleEntry Text(const char* name, std::string (DebugOptions::*read)() const) {
    return {.kind = Kind::kText, .name = name, .text = [read] { return (DebugOptions::Instance().*read)(); }};
}

// The separate hasPriority flag is needed because 0 is a priority in its own right, which the time
// scale entry uses. The button entries leave the flag unset.
ConsoleEntry Toggle(const char* name, const char* label, int priority, bool (DebugOptions::*read)() const,
                    void (DebugOptions::*write)(bool)) {
    return {.kind = Kind::kToggle,
            .name = name,
            .category = "BasicCommand",
            .label = label,
            .priority = priority,
            .hasPriority = true,
            .flag = [read] { return (DebugOptions::Instance().*read)(); },
            .setFlag = [write](bool value) { (DebugOptions::Instance().*write)(value); }};
}

ConsoleEntry Button(const char* name, const char* category, const char* label, void (DebugOptions::*run)()) {
    return {.kind = Kind::kAction, .name = name, .category = category, .label = label, .run = [run] {
                (DebugOptions::Instance().*run)();
            }};
}

}  // namespace

void DebugOptions::Install() { DebugConsole::Enable(ConsoleEntries()); }

std::vector<ConsoleEntry> DebugOptions::ConsoleEntries() {
    // Fields that an entry does not name keep their defaults, so the text lines carry no category.
    // The initialisers have to follow the order in which ConsoleEntry declares its fields, or they
    // do not compile.
    return {
        Text("SceneName", &DebugOptions::SceneName),
        Text("Domain", &DebugOptions::Domain),
        Text("UserID", &DebugOptions::UserID),
        Toggle("IsDisplayDebugWindow", "DebugWindowの表示", 1, &DebugOptions::IsDisplayDebugWindow,
               &DebugOptions::SetIsDisplayDebugWindow),
        Toggle("BattleEnemyCardMakeItFront", "相手の手札を表向きに", 2, &DebugOptions::BattleEnemyCardMakeItFront,
               &DebugOptions::SetBattleEnemyCardMakeItFront),
        {.kind = Kind::kNumber,
         .name = "TimeScale",
         .category = "BasicCommand",
         .priority = 0,
         .hasPriority = true,
         .number = [] { return DebugOptions::Instance().TimeScale(); },
         .setNumber = [](float value) { DebugOptions::Instance().SetTimeScale(value); },
         .least = 0,
         .most = kTimeScaleMax,
         .step = kTimeScaleStep},
        Button("UserDelete", "UserDelete", "UserDelete\n※ユーザーデータがある場合に限る", &DebugOptions::UserDelete),
        Button("RemoveBattleSnapshot", "Battle", "戦闘復帰データを削除\n※戦闘中は使用しないでください",
               &DebugOptions::RemoveBattleSnapshot),
        Button("SpecialCardCheckScene", "SceneMove", "", &DebugOptions::SpecialCardCheckScene),
        Button("AIBattleScene", "SceneMove", "", &DebugOptions::AIBattleScene),
    };
}

std::string DebugOptions::SceneName() const {
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    if (!scene) return "SceneName未定義";
    return fmt::format("{}\n※{}を開いた時点でのSceneになります", scene->GetSceneName(), DebugConsole::kName);
}

std::string DebugOptions::Domain() const { return CommonDefine::GetServerDomain(); }

std::string DebugOptions::UserID() const {
    const uint32_t ownId = DataManager::Instance().GetOwnId();
    // Id 0 stands for having no user, here as in UserDelete.
    return ownId == 0 ? "なし" : fmt::to_string(ownId);
}

void DebugOptions::SetIsDisplayDebugWindow(bool value) {
    _isDisplayDebugWindow = value;
    // Storing the flag alone shows nothing. The window's follower has to be told, which then opens
    // a window over the current scene and later ones, or destroys the open one.
    DebugWindow::Follow(value);
}

float DebugOptions::TimeScale() const { return Time::Scale(); }

// Values are held between 0 and kTimeScaleMax: 12 becomes 10, and -1 becomes 0. The console entry
// states the same limits, but this also covers callers that do not come through it.
void DebugOptions::SetTimeScale(float value) { Time::SetScale(std::clamp(value, 0.0f, kTimeScaleMax)); }

void DebugOptions::UserDelete() {
    // With no user there is nothing to delete, and only the move to the logo scene happens. The
    // deletion is asked of the instance that the line after it drops, so the two cannot change
    // places.
    if (DataManager::Instance().GetOwnId() != 0) {
        DataManager::Instance().DeleteUser();
        DataManager::DelInstance();
    }
    LogoSceneManager::ReplaceScene();
}

// The snapshot has to be deleted before its manager is dropped, and the field event is then marked
// as unavailable. The button's label warns against using this during a battle.
void DebugOptions::RemoveBattleSnapshot() {
    BattleSnapshotManager::Instance().DeleteSnapshot();
    BattleSnapshotManager::DelInstance();
    FieldEventManager::Instance().SetEventAvailable(false);
}

void DebugOptions::SpecialCardCheckScene() { SpecialCardCheckSceneManager::ReplaceScene(); }

void DebugOptions::AIBattleScene() { AIBattleSettingSceneManager::ReplaceScene(); }

}  // namespace veltrune
