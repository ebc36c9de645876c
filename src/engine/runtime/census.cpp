/*
 * Takes a snapshot of what is alive as maps from name to count, then compares two snapshots or
 * sums one up. Take gathers from the live textures, the asset cache, the scene tree and the
 * graphics device, and Gains reports the names whose count rose since an earlier snapshot. Nothing
 * is kept between calls, so the caller holds on to the earlier census.
 */
#include "engine/runtime/census.h"

#include <fmt/format.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/audio_engine.h"
#include "engine/core/object.h"
#include "engine/draw/gl_device.h"
#include "engine/draw/glyph_cache.h"
#include "engine/draw/texture.h"
#include "engine/resources/resources.h"

namespace veltrune {
namespace {

int Total(const Census::Counts& counts) {
    int total = 0;
    for (const auto& [name, count] : counts) total += count;
    return total;
}

/// Caches that fill as text is painted, the glyph pages: what they gain belongs to no screen.
bool IsOfNoScreen(std::string_view name) { return name == GlyphCache::kPageName; }

void AddGains(std::vector<std::string>& lines, std::string_view kind, const Census::Counts& now,
              const Census::Counts& before) {
    for (const auto& [name, count] : now) {
        if (IsOfNoScreen(name)) continue;
        const auto old = before.find(name);
        const int was = old == before.end() ? 0 : old->second;
        // A name new to this census counts as 0 before, so it shows as "0 → 1". Names that fell or
        // vanished give no line.
        if (count > was) lines.push_back(fmt::format("{} {} {} → {}", kind, name, was, count));
    }
}

}  // namespace

Census Census::Take() {
    Census census;
    for (const std::string& name : LiveTextureNames()) ++census.textures[name];
    for (const auto& [name, holders] : CachedAssets()) {
        // Adds the number of holders, not one per asset: an asset held in three places counts 3,
        // so one more holder of the same asset shows up as a gain.
        if (holders > 0) census.assets[name] += static_cast<int>(holders);
    }
    for (const Ref<Object>& root : Object::Roots()) {
        for (const Ref<Object>& object : root->Subtree(Include::kInactiveToo)) ++census.objects[object->Name()];
    }
    for (const Ref<Object>& root : Object::Roots()) {
        for (const Ref<AudioEngine>& engine : root->GetComponentsInChildren<AudioEngine>(Include::kInactiveToo)) {
            // Counted per engine, so a cue live in two of them counts 2.
            for (const std::string& cue : engine->LiveCues()) ++census.cues[cue];
        }
    }
    if (GlDevice::IsOpen()) {
        for (const auto& [name, bytes] : GlDevice::Instance().Held()) {
            // Uploads that share a name add up under it, while their bytes go into one sum for the
            // device.
            ++census.uploads[name];
            census.uploadBytes += bytes;
        }
    }
#if defined(__GLIBC__)
    // Large blocks that glibc maps on their own are not part of uordblks, so hblkhd is added to
    // get the whole in use. With other C libraries both heap figures stay 0.
    const struct mallinfo2 heap = mallinfo2();
    census.heapInUse = heap.uordblks + heap.hblkhd;
    census.heapFree = heap.fordblks;
#endif
    return census;
}

std::vector<std::string> Census::Gains(const Census& before) const {
    std::vector<std::string> lines;
    AddGains(lines, "texture", textures, before.textures);
    AddGains(lines, "asset", assets, before.assets);
    AddGains(lines, "object", objects, before.objects);
    AddGains(lines, "cue", cues, before.cues);
    AddGains(lines, "upload", uploads, before.uploads);
    return lines;
}

std::string Census::Totals() const {
    // A double, so the divisions keep their fraction: 1572864 bytes print as 1.5.
    constexpr double kMiB = 1 << 20;
    return fmt::format(
        "textures {}, assets {}, objects {}, cues {}, uploads {} ({:.1f} MiB), heap {:.1f} MiB in use and {:.1f} free",
        Total(textures), Total(assets), Total(objects), Total(cues), Total(uploads), uploadBytes / kMiB,
        heapInUse / kMiB, heapFree / kMiB);
}

}  // namespace veltrune
