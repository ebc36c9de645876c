/*
 * Owns the life of the game and the order of work within a frame. The constructor seeds the random
 * generators, mounts the package folders and runs the start-up systems; the destructor undoes this
 * in a fixed order. Step and Run both go through StepOnce, which reads events, waits for
 * background work where needed, applies a pause and then runs the frame. Requests to pause or quit
 * only set flags, which are acted on between frames.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/core/guard.h"
#include "engine/core/random.h"
#include "engine/core/real_time.h"
#include "engine/core/routine_state.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/background_work.h"
#include "engine/runtime/frame_pacer.h"
#include "engine/runtime/systems.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"
#include "engine/scene/template.h"

namespace veltrune {
namespace {

// The one runtime there may be. Without it the static setters do nothing and the queries give
// false.
Runtime* current = nullptr;

struct KeepAlives {
    std::vector<std::pair<int, std::function<void()>>> hooks;
    int next = 1;
};

KeepAlives& GetKeepAlives() {
    static KeepAlives keepAlives;
    return keepAlives;
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)) {
    if (current) throw std::logic_error("a runtime already exists");
    current = this;
    Random::Shared().Seed(_options.seed);
    // The complement gives the second generator a different seed that still follows from the same
    // option.
    Random::Cosmetic().Seed(~_options.seed);
    for (const std::filesystem::path& folder : _options.packageFolders) {
        Resources::Mount(folder);
        Template::AddFolder(folder);
    }
    Systems::Run(Phase::kStartUp);
}

Runtime::~Runtime() {
    // Quit is announced while the world still has its objects. The shut-down systems run after the
    // world and the cache are emptied but before the resource folders are forgotten. The current
    // pointer goes last, so IsQuitting stays true throughout the teardown.
    AnnounceQuit();
    World::Get().Clear(true);
    RoutineState::StopAll();
    Scenes::Reset();
    Resources::ClearCache();
    Systems::Run(Phase::kShutDown);
    Resources::Reset();
    Input::Reset();
    Time::Reset();
    RealTime::Reset();
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    current = nullptr;
}

Runtime* Runtime::Current() { return current; }

void Runtime::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepOnce(true, true);
}

void Runtime::Run() {
    FramePacer pacer(FramePacer::Clock::now());
    while (!_isQuitting) {
        std::this_thread::sleep_until(pacer.Due());
        const bool isShown = pacer.Start(FramePacer::Clock::now());
        RealTime::GiveUp(std::chrono::duration<double>(pacer.GivenUp()).count());
        StepOnce(isShown, false);
    }
    AnnounceQuit();
}

void Runtime::StepOnce(bool present, bool isStepped) {
    if (_options.host) RunGuarded("Reading the window's events", [this] { _options.host->PumpEvents(); });
    // A window that shows nothing new takes next to no time, so stepped frames would outrun the workers.
    if (!_options.host || isStepped) WaitForWorkers();
    // A wish made during a frame takes effect here, at the start of the next step. Pausing and
    // resuming between two steps leaves both flags equal, so nobody is notified.
    if (std::exchange(_isPaused, _isPauseWanted) != _isPauseWanted) World::Get().NotifyPause(_isPaused);
    // The frame clock stands still in the background, but the waits that the other side of a link keeps do not.
    if (_isPaused) return RealTime::GiveUp(Time::kStep);
    RunFrame(present);
}

void Runtime::RunFrame(bool present) {
    World& world = World::Get();
    Time::Advance(1.0 / Time::kFrameRate);
    RealTime::BeginFrame();
    Input::BeginFrame();
    Scenes::Advance();

    world.StartComponents();
    Systems::Run(Phase::kInput);
    // Repeated between the stages so that components made by one stage are started before the next
    // one runs.
    world.StartComponents();
    world.UpdateComponents();
    world.StartComponents();
    RoutineState::ResumeDue();
    for (const Phase phase : {Phase::kTween, Phase::kAnimation, Phase::kLate}) {
        world.StartComponents();
        Systems::Run(phase);
    }
    world.StartComponents();
    world.Sweep();

    // Runs for unseen frames too; those skip only the host's Present.
    Systems::Run(Phase::kDraw);
    if (present && _options.host) RunGuarded("Showing the frame", [this] { _options.host->Present(); });
    RoutineState::ResumeAtEndOfFrame();
    // Routines resumed at the end of the frame run after the first sweep, so what they leave needs
    // another.
    world.Sweep();
}

void Runtime::WaitForWorkers() {
    // Waits in slices so that the hooks get a turn during a long wait. With a limit of 600 ms the
    // waits are about 250, 250 and 100 ms, with the hooks called after each. Once the limit has
    // passed, the frame goes ahead even with work outstanding.
    constexpr std::chrono::milliseconds kSlice{250};
    const auto end = std::chrono::steady_clock::now() + _options.backgroundWaitLimit;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (BackgroundWork::WaitForAll(std::min(kSlice, left))) return;
        // Copied first: a hook may add or remove one.
        for (const auto& [handle, keepAlive] : std::vector(GetKeepAlives().hooks)) keepAlive();
    }
}

int Runtime::AddKeepAlive(std::function<void()> keepAlive) {
    KeepAlives& keepAlives = GetKeepAlives();
    keepAlives.hooks.emplace_back(keepAlives.next, std::move(keepAlive));
    // Handles count up from 1 and are not reused, so removing one twice cannot hit a later hook.
    return keepAlives.next++;
}

void Runtime::RemoveKeepAlive(int handle) {
    std::erase_if(GetKeepAlives().hooks, [handle](const auto& entry) { return entry.first == handle; });
}

void Runtime::AnnounceQuit() {
    _isQuitting = true;
    // Run announces the quit when its loop ends and the destructor calls this again; the exchange
    // lets the world hear it once.
    if (!std::exchange(_isQuitAnnounced, true)) World::Get().NotifyQuit();
}

void Runtime::SetPaused(bool paused) {
    if (current) current->_isPauseWanted = paused;
}

bool Runtime::IsPaused() { return current && current->_isPaused; }

void Runtime::Quit() {
    // Run finishes the frame at hand before it sees the flag. Step does not look at it and runs
    // its full count.
    if (current) current->_isQuitting = true;
}

bool Runtime::IsQuitting() { return current && current->_isQuitting; }

}  // namespace veltrune
