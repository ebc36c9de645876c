/*
 * Answers questions about the machine through SDL and the Linux system. Battery, clipboard and
 * browser calls reach SDL only while its video subsystem is running; otherwise they give nothing
 * or use values kept in this process.
 */
#include "engine/platform/device.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/utsname.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/base/text.h"

namespace veltrune::Device {
namespace {

std::string ownClipboard;
std::string lastOpenedUrl;

bool HasWindow() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::optional<Battery> GetBattery() {
    if (!HasWindow()) return std::nullopt;
    int percent = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    // Still negative when SDL cannot tell the charge.
    if (percent < 0) return std::nullopt;
    // A charge of 50 percent gives 0.5. A full battery on mains power has a state of its own in
    // SDL and does not count as charging.
    return Battery{percent / 100.0f, state == SDL_POWERSTATE_CHARGING};
}

std::string Model() {
    std::string product;
    // A file that cannot be read leaves the string empty, which gives "PC".
    std::getline(std::ifstream("/sys/class/dmi/id/product_name"), product);
    return Trim(product).empty() ? "PC" : std::string(Trim(product));
}

std::string OperatingSystem() {
    utsname system{};
    uname(&system);
    return fmt::format("{} {}", system.sysname, system.release);
}

void SetClipboard(const std::string& text) {
    ownClipboard = text;
    if (HasWindow()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard() {
    if (!HasWindow()) return ownClipboard;
    // SDL allocates the text, and the caller has to release it with SDL_free.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void OpenUrl(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        return Log::Warning("Refused to open an address that is not a web page");
    }
    // Recorded even without a window; a refused address leaves the previous one in place.
    lastOpenedUrl = url;
    if (HasWindow() && SDL_OpenURL(url.c_str()) != 0) Log::Warning("The browser could not be started");
}

const std::string& LastOpenedUrl() { return lastOpenedUrl; }

}  // namespace veltrune::Device
