#pragma once

#include <optional>
#include <string>

/// What the game asks of the machine it runs on. All of it works without a window.
namespace veltrune::Device {

struct Battery {
    /// 0 to 1.
    float level = 1;
    bool isCharging = false;
};

/// Nothing on a machine without one, and in a run without a window, which must not depend on the machine.
std::optional<Battery> GetBattery();

std::string Model();
std::string OperatingSystem();

/// Without a window the text stays inside the process.
void SetClipboard(const std::string& text);
std::string Clipboard();

/// Opens an http or https address in the system's browser, never through a shell. The address may hold a secret and
/// is not logged. Without a window nothing is started.
void OpenUrl(const std::string& url);
/// The address last given to `OpenUrl`.
const std::string& LastOpenedUrl();

}  // namespace veltrune::Device
