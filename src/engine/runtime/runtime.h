#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace veltrune {

/// The window, as the frame loop sees it.
class Host {
public:
    virtual ~Host() = default;
    /// Before each frame: turns the system's events into Input, `Runtime::SetPaused` and `Runtime::Quit`.
    virtual void PumpEvents() = 0;
    /// After the frame's kDraw systems, unless the loop is catching up: shows the frame.
    virtual void Present() = 0;
};

struct RuntimeOptions {
    /// The package; later folders are searched first. Their XML files are the templates.
    std::vector<std::filesystem::path> packageFolders = {};
    /// Null runs without a window. Must outlive the runtime's last frame.
    Host* host = nullptr;
    /// Seeds both generators.
    std::int32_t seed = 1;
    /// How long a frame without a window, or a stepped one, waits for BackgroundWork before it goes on regardless.
    std::chrono::milliseconds backgroundWaitLimit{30'000};
};

/// Owns the life of the engine: one at a time, and a process may make another when the first is gone.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    /// Tells components of the quit, if that has not happened, and destroys every object.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Null when there is none.
    static Runtime* Current();

    /// Runs frames at once, each `Time::kStep` long. None starts while a worker holds a `BackgroundWork`, window or
    /// not.
    void Step(int frames = 1);
    /// Runs frames at the frame rate until Quit.
    void Run();

    void SetHost(Host* host) { _options.host = host; }
    void SetBackgroundWaitLimit(std::chrono::milliseconds limit) { _options.backgroundWaitLimit = limit; }

    /// The application went to the background or came back. Components hear of it before the next frame, and no
    /// frame runs in between; `RealTime` counts the frames' time that goes by meanwhile.
    static void SetPaused(bool paused);
    static bool IsPaused();
    /// Ends Run after this frame.
    static void Quit();
    static bool IsQuitting();

    /// Runs `keepAlive` every quarter second while a frame waits for BackgroundWork, on the thread that steps: a
    /// game that waits for its workers has not stopped, and what shows that it runs (a link's beat) goes on. The
    /// handle removes it.
    static int AddKeepAlive(std::function<void()> keepAlive);
    static void RemoveKeepAlive(int handle);

private:
    void StepOnce(bool present, bool isStepped);
    void WaitForWorkers();
    void RunFrame(bool present);
    void AnnounceQuit();

    RuntimeOptions _options;
    bool _isPauseWanted = false;
    bool _isPaused = false;
    bool _isQuitting = false;
    bool _isQuitAnnounced = false;
};

}  // namespace veltrune
