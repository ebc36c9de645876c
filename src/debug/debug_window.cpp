/*
 * Shows a panel of text rows and buttons over the current scene and opens it again as scenes
 * change. A switch sets shared follower state, from which a late-phase system opens a window once
 * a scene has booted, with a callback that asks the scene for rows of its own. The window builds
 * its rows, stacks them by size and fits the background around them; in a debug start, updates
 * then refresh the frame rate and memory labels. Rows find their container by its path in the
 * scene, so the window must exist before its rows.
 */
#include "debug/debug_window.h"

#include <fmt/format.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>

#include "data/data_manager.h"
#include "engine/base/text.h"
#include "engine/runtime/systems.h"
#include "engine/scene/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "framework/game_utils.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/ui_root_manager.h"
#include "net/common_define.h"
#include "scenes/startup/logo_scene_manager.h"

namespace veltrune {
namespace {

constexpr char kLabelTemplate[] = "UI/Debug/DebugWindowLabel";
constexpr char kButtonTemplate[] = "UI/Debug/DebugWindowButton";

/// The process's resident memory in bytes, which stands in for the managed heap.
int64_t ResidentBytes() {
    // statm counts in pages, total size first and resident part second, so the first number is
    // read only to get past it. With pages of 4,096 bytes, 25,600 resident pages make 104,857,600
    // bytes, shown later as 102,400 KB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// openedFor remembers the scene already served, so a window that the developer closes stays closed
// until another scene comes up.
struct Following {
    bool isShown = false;
    Ref<SceneBase> openedFor;
};

Following& Follower() {
    static Following following;
    return following;
}

/// Opens the window once over each scene that is laid out while it is wanted.
void FollowScenes() {
    Following& following = Follower();
    if (!following.isShown) return;
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    // A scene that is still booting is not marked as served, so it gets its window in a later
    // frame.
    if (!scene || !scene->IsBooted() || following.openedFor == scene) return;
    // Marked before looking for an existing window: a scene that finds one open counts as served
    // too, and gets no second one when that is closed.
    following.openedFor = scene;
    if (DebugWindow::Find()) return;
    DebugWindow::Create(
        [scene] { return scene ? scene->CreateDebugWindow() : std::vector<Ref<DebugWindowValueBase>>{}; });
}

VELTRUNE_SYSTEM(Phase::kLate, FollowScenes);
// Drops the scene reference while the engine is shutting down, instead of leaving it to the
// static's destructor at process exit.
VELTRUNE_SYSTEM(Phase::kShutDown, [] { Follower() = {}; });

}  // namespace

Vec2 DebugWindowValueBase::GetSize() const {
    const Ref<Widget> widget = GetObject().GetComponent<Widget>();
    return widget ? widget->Size() : Vec2(0);
}

// Rows hang down from the container's top and are placed by their vertical middle, hence the half
// height: a row 30 high at offset 50 sits 65 below the top margin.
void DebugWindowValueBase::SetPos(float y) { SetLocalPosition(kMarignWidth, -kMarignHeight - y - GetSize().y / 2); }

SceneObject DebugWindowValueBase::GetContainer() { return Object::FindInScene("UI Root/DebugWindow/Container"); }

Ref<DebugWindowLabel> DebugWindowLabel::Create(const std::string& labelName, const std::string& text) {
    const SceneObject row = GameUtils::CreateTemplate(kLabelTemplate, GetContainer());
    if (!row) return nullptr;
    row->SetName(labelName);
    const Ref<DebugWindowLabel> label = row->AddComponent<DebugWindowLabel>();
    label->SetText(text);
    return label;
}

void DebugWindowLabel::SetText(const std::string& text) {
    if (const Ref<Label> label = GetObject().GetComponentInChildren<Label>()) label->SetText(text);
}

Ref<DebugWindowButton> DebugWindowButton::Create(const std::string& buttonName, const std::string& labelName,
                                                 Action callback) {
    const SceneObject row = GameUtils::CreateTemplate(kButtonTemplate, GetContainer());
    if (!row) return nullptr;
    if (const Ref<Label> label = row->GetComponentInChildren<Label>()) label->SetText(labelName);
    row->SetName(buttonName);
    if (const Ref<Button> button = row->GetComponentInChildren<Button>()) button->onClick.Add(std::move(callback));
    const Ref<DebugWindowButton> added = row->AddComponent<DebugWindowButton>();
    added->Init();
    return added;
}

// The row's origin is at its left edge, so the touch area's centre lies half a width to the right:
// a row of 200 by 40 gets its centre at (100, 0). A row without a collider is left as it is.
void DebugWindowButton::Init() {
    const Ref<BoxCollider> collider = GetObject().GetComponent<BoxCollider>();
    if (!collider) return;
    const Vec2 size = GetSize();
    collider->SetCenter({size.x / 2, 0, 0});
    collider->SetSize({size.x, size.y, 1});
}

Ref<DebugWindow> DebugWindow::Create(CreateDebugWindow createMethod) {
    const SceneObject window = GameUtils::CreateTemplate(kTemplate, UIRootManager::Root());
    if (!window) return nullptr;
    const Ref<DebugWindow> added = window->AddComponent<DebugWindow>();
    added->Init(createMethod);
    return added;
}

// Found by path, so the window has to keep the name DebugWindow directly under the UI root.
// GetContainer relies on the same path.
Ref<DebugWindow> DebugWindow::Find() {
    const SceneObject window = Object::FindInScene("UI Root/DebugWindow");
    return window ? window->GetComponent<DebugWindow>() : nullptr;
}

void DebugWindow::Follow(bool shown) {
    // The fresh value also clears openedFor, so switching the window off and on brings it back
    // over a scene that was already served.
    Follower() = {.isShown = shown};
    if (const Ref<DebugWindow> window = Find(); window && !shown) window->DestroySceneObject();
}

// Needs no check for a user, unlike the console's UserDelete, because Init creates the button for
// this only when there is a UUID.
void DebugWindow::CallbackDelUser() {
    DataManager::Instance().DeleteUser();
    DataManager::DelInstance();
    LogoSceneManager::ReplaceScene();
}

void DebugWindow::Init(const CreateDebugWindow& createMethod) {
    // Whoever started the game with its debug tools is staff here.
    _isDevStaff = CommonDefine::IsDebug();
    std::vector<Ref<DebugWindowValueBase>> rows;
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    rows.push_back(DebugWindowLabel::Create("SceneName", scene ? scene->GetSceneName() : ""));
    rows.push_back(DebugWindowLabel::Create("Domain", CommonDefine::GetServerDomain()));
    if (const uint32_t ownId = DataManager::Instance().GetOwnId(); ownId != 0) {
        rows.push_back(DebugWindowLabel::Create("UserID", fmt::format("UserID:{}", ownId)));
    }
    if (!DataManager::Instance().GetUUID().empty()) {
        rows.push_back(DebugWindowButton::Create("DeleteUserButton", "DeleteUser", &DebugWindow::CallbackDelUser));
    }
    // The scene's own rows land between the user rows and the measurements, as the order in this
    // list is the order on screen.
    if (createMethod) std::ranges::copy(createMethod(), std::back_inserter(rows));
    if (_isDevStaff) {
        rows.push_back(_fpsLabel = DebugWindowLabel::Create("FPS", "0"));
        rows.push_back(DebugWindowLabel::Create("GCMemory", "GC Alloc Memory."));
        rows.push_back(_peakMemLabel = DebugWindowLabel::Create("PeakAllocMemory", "0"));
        rows.push_back(_allocMemLabel = DebugWindowLabel::Create("AllocMemory", "0"));
    }
    rows.push_back(DebugWindowButton::Create("CloseButton", "閉じる", Bind([this] { DestroySceneObject(); })));

    float used = 0;
    float widest = 0;
    // A row is null if its template could not be created, and takes no space. Were the margin 10,
    // three rows of 30 would start at 0, 40 and 80 and leave 120 used; the background then gets
    // 130, which puts the same margin below the last row as above the first.
    for (const Ref<DebugWindowValueBase>& row : rows) {
        if (!row) continue;
        const Vec2 size = row->GetSize();
        row->SetPos(used);
        widest = std::max(widest, size.x);
        used += size.y + DebugWindowValueBase::kMarignHeight;
    }
    if (const Ref<Widget> background = GetObject().At("Background").GetComponent<Widget>()) {
        background->SetSize({static_cast<int>(widest + 2 * DebugWindowValueBase::kMarignWidth),
                             static_cast<int>(used + DebugWindowValueBase::kMarignHeight)});
    }
    // Done last, so that the rows created above are moved to the system UI layer along with the
    // window.
    SetLayerAllChildren(LayerKind::kSystemUI);
}

void DebugWindow::OnUpdate() {
    if (!_isDevStaff) return;
    static thread_local std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    const auto now = std::chrono::steady_clock::now();
    // The exchange hands back the previous time and stores this one in a single step. The steady
    // clock does not follow the game's time scale, so a real frame of 0.02 seconds shows as 50.0
    // at any scale.
    const double seconds = std::chrono::duration<double>(now - std::exchange(last, now)).count();
    const int64_t memory = ResidentBytes();
    // The highest of the samples taken here, one per update, so a spike between two updates goes
    // unseen.
    _peakAllocMem = std::max(_peakAllocMem, memory);
    if (_fpsLabel && seconds > 0) _fpsLabel->SetText(fmt::format("FPS {:.1f}", 1 / seconds));
    if (_peakMemLabel) _peakMemLabel->SetText(fmt::format("Peak {} KB", Grouped(_peakAllocMem / 1024)));
    if (_allocMemLabel) _allocMemLabel->SetText(fmt::format("Now  {} KB", Grouped(memory / 1024)));
}

}  // namespace veltrune
