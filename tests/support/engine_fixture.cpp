#include "support/engine_fixture.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/template.h"
#include "framework/singleton.h"

namespace veltrune {

std::vector<std::filesystem::path> PackageFolders() {
    const std::filesystem::path build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    return {build / "content/package/resources", VELTRUNE_SOURCE_DIR "/tests/fixtures"};
}

void EngineFixture::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * Time::kFrameRate))); }

bool EngineFixture::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; !condition(); ++frame) {
        if (frame == maxFrames) return false;
        Step();
    }
    return true;
}

Object& EngineFixture::Build(const std::string& xml, Ref<Object> parent) {
    return *Template::FromXml(xml)->Instantiate(parent);
}

void EngineFixture::Restart() {
    Stop();
    _runtime.emplace(RuntimeOptions{.packageFolders = PackageFolders()});
}

void EngineFixture::Stop() {
    _runtime.reset();
    Singletons::DestroyAll();
}

}  // namespace veltrune
