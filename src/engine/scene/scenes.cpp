#include "engine/scene/scenes.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/draw/glyph_cache.h"
#include "engine/draw/pixel_blocks.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/template.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace veltrune {
namespace {

constexpr std::string_view kFolder = "Scenes/";

std::shared_ptr<SceneLoad> pending;
std::string currentName;
unsigned changes = 0;
unsigned screensLeft = 0;

std::string PathOf(std::string_view name) { return std::string(kFolder).append(name); }

}  // namespace

void Scenes::Load(std::string_view name) { LoadHeld(name)->AllowActivation(); }

std::shared_ptr<SceneLoad> Scenes::LoadHeld(std::string_view name) {
    pending = std::make_shared<SceneLoad>();
    pending->_name = name;
    return pending;
}

bool Scenes::Exists(std::string_view name) { return Resources::Load<Template>(PathOf(name)) != nullptr; }

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> names;
    for (const std::string& path : Template::Paths()) {
        if (path.starts_with(kFolder)) names.push_back(path.substr(kFolder.size()));
    }
    return names;
}

const std::string& Scenes::CurrentName() { return currentName; }

unsigned Scenes::Changes() { return changes; }

void Scenes::NoteScreenLeft() { ++screensLeft; }

unsigned Scenes::ScreensLeft() { return changes + screensLeft; }

bool Scenes::IsLoading() { return pending && !pending->_isCancelled; }

void Scenes::Advance() {
    if (!pending) return;
    if (!pending->_template && !pending->_isCancelled) {
        pending->_template = Resources::Require<Template>(PathOf(pending->_name));
    }
    if (!pending->_template || pending->_isCancelled) return pending.reset();
    pending->_progress = SceneLoad::kReady;
    if (!pending->_isAllowed) return;

    const std::shared_ptr<SceneLoad> load = std::exchange(pending, nullptr);
    World::Get().Clear(false);
    currentName = load->_name;
    ++changes;
    load->_template->InstantiateChildren();
    load->_progress = 1;
    // A scene change keeps its load until the next one: the template of a scene already made must not stay with it.
    load->_template.reset();
    Input::NoteActivity();
    // What the new scene clears away from persistent objects belongs to the old one and must not see another frame.
    World::Get().Sweep();
    // Only now has the old scene's last holder of its templates, pictures and sounds gone, so that they can go before
    // the allocator is trimmed: the new scene's own clearing ran while the old one still stood.
    Resources::UnloadUnused();
    GlyphCache::Instance().Forget();
    PixelBlocks::Release();
    // What the old scene held goes back to the system rather than staying with the allocator, which would otherwise
    // keep it: a client that plays on for hours would creep up with each scene.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void Scenes::Reset() {
    pending.reset();
    currentName.clear();
}

}  // namespace veltrune
