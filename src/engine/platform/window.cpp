#include "engine/platform/window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "engine/draw/gl_device.h"
#include "engine/draw/pixel_blocks.h"
#include "engine/draw/scene_painter.h"
#include "engine/draw/shown_picture.h"
#include "engine/input/input.h"
#include "engine/platform/debug_console.h"
#include "engine/platform/device.h"
#include "engine/scene/scenes.h"
#include "engine/scene/screen.h"

namespace veltrune {
namespace {

constexpr int kUsualHeight = 960;
/// Blocks this large come from the system and go back to it when freed. Left to itself the allocator raises this bound
/// after the first large free, and the decoded pictures and the rasteriser's textures then stay resident for good.
/// Below a few MiB they still came from its heaps, where the room that each left was kept and cut up: over an hour's
/// screens the heap held some 100 MiB that nothing used.
constexpr int kReturnedBlockSize = 256 << 10;
/// Each thread that allocates would otherwise be given a heap of its own, up to eight for each processor: the
/// rasteriser's threads, the network's and the decoders' each leave the room freed in theirs cut up and resident. Two
/// heaps shared between them leave less of it behind.
constexpr int kHeaps = 2;
constexpr int kTitleBarAllowance = 64;
/// The software rasteriser starts a thread for every processor. For a picture of this size more than a few of them
/// spend longer waiting for each other than they save: with four in place of fifteen, a full board at rest takes
/// about a sixth less of the processor, and a busy frame still ends well within its time.
constexpr unsigned kSoftwareRasteriserThreads = 4;
constexpr PixelSize kSmallestSize{180, 240};
constexpr char kConsoleFont[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr float kConsoleFontSize = 18;

constexpr std::pair<SDL_Keycode, TextEvent::Kind> kEditingKeys[] = {
    {SDLK_BACKSPACE, TextEvent::Kind::kBackspace}, {SDLK_DELETE, TextEvent::Kind::kDelete},
    {SDLK_LEFT, TextEvent::Kind::kLeft},           {SDLK_RIGHT, TextEvent::Kind::kRight},
    {SDLK_HOME, TextEvent::Kind::kHome},           {SDLK_END, TextEvent::Kind::kEnd},
    {SDLK_RETURN, TextEvent::Kind::kSubmit},       {SDLK_KP_ENTER, TextEvent::Kind::kSubmit},
};

[[noreturn]] void FailWithSdlReason(std::string_view what) {
    throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

/// SDL's video and events, for as long as it lives.
struct VideoSystem {
    VideoSystem() {
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        // Read when OpenGL is loaded, and only by the software rasteriser; a player's own choice holds. The window is
        // made before the program starts any thread, so changing the environment here races with nobody.
        if (std::thread::hardware_concurrency() > kSoftwareRasteriserThreads) {
            setenv("LP_NUM_THREADS", std::to_string(kSoftwareRasteriserThreads).c_str(), 0);
        }
        // Left to itself SDL falls back to drivers that show nothing. SDL_VIDEODRIVER still holds over this.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error("there is no display to open a window on (check DISPLAY or WAYLAND_DISPLAY)");
        }
    }
    ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;
};

PixelSize SizeForDisplay() {
    SDL_Rect usable{0, 0, kUsualHeight, kUsualHeight + kTitleBarAllowance};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int height = std::min(usable.h - kTitleBarAllowance, std::max(kUsualHeight, usable.h * 2 / 3));
    const PixelRect fitted = Letterbox({usable.w, height});
    return {fitted.width, fitted.height};
}

}  // namespace

PixelRect Letterbox(PixelSize window) {
    const float scale = std::min(window.width / Screen::Size().x, window.height / Screen::Size().y);
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(Screen::Size() * scale)), 1);
    return {(window.width - size.x) / 2, (window.height - size.y) / 2, size.x, size.y};
}

class Window::Impl {
public:
    Impl(const std::string& title, std::optional<PixelSize> wanted) {
        mallopt(M_MMAP_THRESHOLD, kReturnedBlockSize);
        mallopt(M_ARENA_MAX, kHeaps);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr bits : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
            SDL_GL_SetAttribute(bits, 8);
        }
        const PixelSize size = wanted ? *wanted : SizeForDisplay();
        _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                       size.height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!_window) FailWithSdlReason("cannot open a window");
        _context.reset(SDL_GL_CreateContext(_window.get()));
        if (!_context) FailWithSdlReason("cannot start OpenGL ES 3");

        SDL_SetWindowMinimumSize(_window.get(), kSmallestSize.width, kSmallestSize.height);
        // The frame loop keeps the pace. Waiting for the display would stall it while the window is hidden.
        SDL_GL_SetSwapInterval(0);
        SDL_StopTextInput();
    }

    ~Impl() {
        if (_hasConsole) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        GlDevice::Release();
        Screen::SetShownScale(1);
    }

    void PumpEvents() {
        FollowTextEntry();
        for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    }

    void Present() {
        if (SDL_GetWindowFlags(_window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
        Show();
        // Until the next frame is painted nothing needs its list, whose pictures would otherwise outlast a scene
        // change and stay cached for the whole of the next scene.
        _painter.LetGo();
        TrimOnceSettled();
    }

    int DrawnFrames() const { return _drawnFrames; }
    std::int64_t DrawnPixels() const { return _drawnPixels; }

private:
    void Show() {
        PixelSize size;
        SDL_GL_GetDrawableSize(_window.get(), &size.width, &size.height);
        const PixelRect view = Letterbox(size);
        Screen::SetShownScale(static_cast<float>(view.width) / Screen::Size().x);
        const DrawList& list = _painter.PaintScreen({view.width, view.height});
        // A screen that waits for a touch shows the same picture frame after frame, and one with a little motion
        // changes only where it moves: the rest stays as it was drawn.
        std::size_t unchanged = 0;
        DeepChanges deep{.depth = _deep.BatchCount()};
        std::vector<PixelRect> areas = _shown.ChangedAreas(list, &unchanged, &deep);
        const bool isWhole = areas.size() == 1 && areas.front() == PixelRect{0, 0, view.width, view.height};
        const bool isKept = view == _shownView && !DebugConsole::IsOpen();
        // What the busy frames freed, a screen left or its pictures, goes back to the system once the screen has come
        // to rest, rather than staying with the allocator until the next scene. Once for each rest: walking every
        // arena each time a scroll or a short animation stops, or with each tick of a countdown, costs the main
        // thread for nothing.
        if (!Input::IsAtRest()) {
            _isTrimmedAtRest = false;
        } else if (!std::exchange(_isTrimmedAtRest, true)) {
            PixelBlocks::Release();
            malloc_trim(0);
        }
        if (isKept && areas.empty()) {
            if (GlDevice::IsOpen()) GlDevice::Instance().KeepShown(list);
            return;
        }

        if (!_canvas.Bind(size) || !isKept || isWhole) areas.clear();
        // Where only what lies above a still background moves, the background is copied and not drawn again.
        std::vector<bool> isDeep;
        if (areas.empty()) {
            _underlay.Drop();
            _deep.Drop();
            _drawnPixels += static_cast<std::int64_t>(view.width) * view.height;
        } else {
            _underlay.Follow(list, unchanged, view.x, view.y);
            _deep.Follow(list, deep, areas, _underlay.BatchCount(), view.x, view.y);
            for (std::size_t i = 0; i < areas.size(); ++i) isDeep.push_back(deep.isAbove[i] && _deep.Holds(areas[i]));
            for (const PixelRect& area : areas) _drawnPixels += static_cast<std::int64_t>(area.width) * area.height;
        }
        GlDevice::Instance().Draw(list, view.x, view.y, areas, &_underlay, &_deep.Kept(), isDeep);
        _canvas.Show();
        DrawConsole();
        SDL_GL_SwapWindow(_window.get());
        ++_drawnFrames;
        _shownView = view;
        // The console's panel is not part of the list.
        if (DebugConsole::IsOpen()) {
            _shown.Forget();
        } else {
            _shown.Remember(list);
        }
    }

    /// The pictures of a screen left go from the device in the frames after the scene change, or after the shop's
    /// page of skins closes, and the decoded copies of those that take their place meanwhile: once a frame takes on
    /// and lets go of none, what they held goes back to the system, rather than waiting for the screen to rest, which
    /// a player may never let it do. Only after a screen left: trimming takes up to several milliseconds, which each
    /// page turned in the card book would pay.
    void TrimOnceSettled() {
        if (!GlDevice::IsOpen()) return;
        const GlDevice::Turnover turnover = GlDevice::Instance().PictureTurnover();
        const GlDevice::Turnover before = std::exchange(_turnover, turnover);
        if (turnover.letGo != before.letGo) {
            _isTrimDue = _isTrimDue || Scenes::ScreensLeft() != _trimmedScreens;
        } else if (_isTrimDue && turnover == before) {
            _isTrimDue = false;
            _trimmedScreens = Scenes::ScreensLeft();
            PixelBlocks::Release();
            malloc_trim(0);
        }
    }

    /// The console's panel is drawn over the game, in the window's pixels.
    void DrawConsole() {
        if (!DebugConsole::IsOpen()) return;
        StartConsole();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DebugConsole::Draw();
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    void StartConsole() {
        if (std::exchange(_hasConsole, true)) return;
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        // Only the glyphs that the console shows, so the atlas is quick to build.
        ImFontGlyphRangesBuilder glyphs;
        glyphs.AddRanges(io.Fonts->GetGlyphRangesDefault());
        for (const std::string& category : DebugConsole::Categories()) {
            glyphs.AddText(category.c_str());
            for (const ConsoleEntry* entry : DebugConsole::EntriesOf(category)) {
                glyphs.AddText(entry->Caption().c_str());
                if (entry->text) glyphs.AddText(entry->text().c_str());
            }
        }
        glyphs.BuildRanges(&_consoleGlyphs);
        ImFontConfig config;
        config.FontNo = 0;
        if (!io.Fonts->AddFontFromFileTTF(kConsoleFont, kConsoleFontSize, &config, _consoleGlyphs.Data)) {
            io.Fonts->AddFontDefault();
        }
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(_window.get(), _context.get());
        ImGui_ImplOpenGL3_Init("#version 300 es");
    }

    /// True when the console's panel takes the event from the game.
    bool IsForConsole(const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat &&
            DebugConsole::IsEnabled()) {
            DebugConsole::Toggle();
            return true;
        }
        if (!_hasConsole) return false;
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (!DebugConsole::IsOpen()) return false;
        const ImGuiIO& io = ImGui::GetIO();
        switch (event.type) {
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
            case SDL_KEYDOWN:
            case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        }
        return false;
    }

    void Handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) _shown.Forget();
        if (IsForConsole(event)) return;
        switch (event.type) {
            case SDL_QUIT: return Runtime::Quit();
            case SDL_APP_WILLENTERBACKGROUND: return Runtime::SetPaused(true);
            case SDL_APP_DIDENTERFOREGROUND: return Runtime::SetPaused(false);
            case SDL_MOUSEMOTION: return Input::InjectPointerMove(ToScreen(event.motion.x, event.motion.y));
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: return HandleButton(event.button);
            case SDL_MOUSEWHEEL: return Input::InjectWheel(event.wheel.preciseY);
            case SDL_KEYDOWN: return HandleKey(event.key);
            case SDL_TEXTINPUT: return Input::InjectText({TextEvent::Kind::kInsert, event.text.text});
            case SDL_TEXTEDITING: return Input::InjectText({TextEvent::Kind::kCompose, event.edit.text});
            case SDL_TEXTEDITING_EXT:
                Input::InjectText({TextEvent::Kind::kCompose, event.editExt.text});
                return SDL_free(event.editExt.text);
        }
    }

    void HandleButton(const SDL_MouseButtonEvent& button) {
        if (button.button != SDL_BUTTON_LEFT) return;
        const Vec2 position = ToScreen(button.x, button.y);
        if (button.state == SDL_RELEASED) {
            if (std::exchange(_isPressed, false)) Input::InjectPointerUp(position);
            return;
        }
        // Pages are parked beside the screen, and a click on the black bars must not reach them.
        if (!Rect{0, 0, Screen::Size().x, Screen::Size().y}.Contains(position)) return;
        _isPressed = true;
        _lastPress = {button.x, button.y, 1, 1};
        Input::InjectPointerDown(position);
    }

    static void HandleKey(const SDL_KeyboardEvent& key) {
        const SDL_Keycode code = key.keysym.sym;
        if (code == SDLK_ESCAPE && !key.repeat) return Input::InjectBackKey();
        if (!Input::IsTextEntryActive()) return;
        if (code == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
            return Input::InjectText({TextEvent::Kind::kInsert, Device::Clipboard()});
        }
        for (const auto& [editingKey, kind] : kEditingKeys) {
            if (code == editingKey) Input::InjectText({kind});
        }
    }

    void FollowTextEntry() {
        if (Input::IsTextEntryActive() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (!Input::IsTextEntryActive()) return SDL_StopTextInput();
        // The input method shows its candidates where the field was clicked.
        SDL_SetTextInputRect(&_lastPress);
        SDL_StartTextInput();
    }

    Vec2 ToScreen(int x, int y) const {
        PixelSize size;
        SDL_GetWindowSize(_window.get(), &size.width, &size.height);
        const PixelRect view = Letterbox(size);
        return Vec2(x + 0.5f - view.x, size.height - y - 0.5f - view.y) / Vec2(view.width, view.height) *
               Screen::Size();
    }

    VideoSystem _video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> _window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> _context{nullptr, SDL_GL_DeleteContext};
    ScenePainter _painter;
    ShownPicture _shown;
    WindowCanvas _canvas;
    Underlay _underlay;
    DeepUnderlay _deep;
    PixelRect _shownView;
    /// The allocator has been trimmed since the screen last came to rest.
    bool _isTrimmedAtRest = false;
    bool _isTrimDue = false;
    GlDevice::Turnover _turnover;
    /// The scene changes as of the last trim once pictures settled.
    unsigned _trimmedScreens = 0;
    int _drawnFrames = 0;
    std::int64_t _drawnPixels = 0;
    bool _hasConsole = false;
    ImVector<ImWchar> _consoleGlyphs;
    bool _isPressed = false;
    SDL_Rect _lastPress{};
};

Window::Window(const std::string& title, std::optional<PixelSize> size) : _impl(std::make_unique<Impl>(title, size)) {}

Window::~Window() = default;

void Window::PumpEvents() { _impl->PumpEvents(); }

void Window::Present() { _impl->Present(); }

int Window::DrawnFrames() const { return _impl->DrawnFrames(); }

std::int64_t Window::DrawnPixels() const { return _impl->DrawnPixels(); }

}  // namespace veltrune
