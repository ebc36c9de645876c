#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "support/error_checked_test.h"

namespace veltrune {

/// The baked package, and the templates of tests/fixtures.
std::vector<std::filesystem::path> PackageFolders();

/// A running engine with the game's package, but no window, scene or server.
class EngineFixture : public ErrorCheckedTest {
protected:
    EngineFixture() { Restart(); }
    ~EngineFixture() override { Stop(); }

    void Step(int frames = 1) { _runtime->Step(frames); }
    void StepSeconds(float seconds);
    /// Tests before each frame; false if the condition did not come to hold.
    [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, int maxFrames = 900);

    /// Instantiates a template given as XML.
    static Object& Build(const std::string& xml, Ref<Object> parent = nullptr);

    /// Tears the engine down, with every object, and starts it afresh.
    void Restart();
    /// For a fixture whose own members must outlive the objects.
    void Stop();

private:
    std::optional<Runtime> _runtime;
};

}  // namespace veltrune
