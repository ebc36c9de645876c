/*
 * Bakes the SVG files of a folder into loose PNGs and into atlases with a JSON index. Expand()
 * loads the files and turns each sheet into jobs, one for each picture, with a key hashed from
 * what decides its pixels. Bake() rasterises the jobs in parallel through the oven and, once that
 * is done, has EmitAtlas() assemble the sprites from the cache. Jobs point into _files, which
 * keeps all files for the baker's lifetime, and _libraries grows with each folder, so a folder
 * that needs a library must not be baked before it.
 */
#include "pack/art/art_baker.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "pack/art/atlas_layout.h"
#include "pack/art/bitmap.h"

namespace veltrune::pack {
namespace {

/// Part of every key: raise it when the same SVG would bake to other pixels.
constexpr int kRasteriserVersion = 1;

}  // namespace

void ArtBaker::Bake(const fs::path& source, const fs::path& target) {
    std::vector<Job> jobs = Expand(source);
    // An empty _only is found at position 0 of any path, so it chooses all jobs.
    const auto isChosen = [&](const Job& job) { return job.file->Path().string().find(_only) != std::string::npos; };
    std::map<std::string, std::vector<const Job*>> atlases;
    for (const Job& job : jobs) {
        // Creates an empty entry that merely marks the atlas as wanted. The sprites are added
        // after the erase below, which moves jobs about and would spoil pointers taken now.
        if (isChosen(job) && !job.picture.atlas.empty()) atlases[job.picture.atlas];
    }
    // A job that was not chosen stays if a chosen one shares its atlas, since a page can only be
    // rebuilt whole. Loose pictures have an empty atlas name, which is never a key here.
    std::erase_if(jobs, [&](const Job& job) { return !isChosen(job) && !atlases.contains(job.picture.atlas); });

    _oven.ForEach(jobs.size(), [&](size_t index) {
        const Job& job = jobs[index];
        job.file->At(job.file->Root(), [&] {
            // A sprite is only put into the cache here, while all threads are at work.
            if (!job.picture.atlas.empty()) return void(Rasterise(job));
            _oven.Emit(target / (job.picture.name + ".png"), job.key, [&] { return Rasterise(job); });
        });
    });
    for (const Job& job : jobs) {
        if (!job.picture.atlas.empty()) atlases[job.picture.atlas].push_back(&job);
    }
    for (const auto& [name, sprites] : atlases) _oven.Try([&] { EmitAtlas(target / name, sprites); });
}

// Loads all files of the folder before expanding any, so a sheet can use a library that is listed
// after it.
std::vector<ArtBaker::Job> ArtBaker::Expand(const fs::path& source) {
    std::vector<const ArtFile*> sheets;
    for (const fs::path& name : ListFiles(source)) {
        if (name.extension() != ".svg") continue;
        _oven.Try([&] {
            // Each file has its own allocation, so the raw pointers in sheets, _libraries and the
            // jobs stay valid when _files grows.
            const auto& file = _files.emplace_back(
                std::make_unique<ArtFile>(source / name, name.parent_path(), ReadFile(source / name)));
            (file->IsLibrary() ? _libraries : sheets).push_back(file.get());
        });
    }
    // One list for each sheet lets the threads write without a lock and keeps the order of jobs
    // independent of which thread ends first.
    std::vector<std::vector<Job>> jobsBySheet(sheets.size());
    _oven.ForEach(sheets.size(), [&](size_t index) {
        for (Picture& picture : ExpandPictures(*sheets[index], _libraries)) {
            // Holds just what affects the pixels. Name, atlas, border and scale are left out, so a
            // renamed picture keeps its key. It must be computed before the picture is moved from.
            std::string key = Hash(
                fmt::format("{} {} {} {}", kRasteriserVersion, picture.pixelWidth, picture.pixelHeight, picture.svg));
            jobsBySheet[index].push_back({sheets[index], std::move(picture), std::move(key)});
        }
    });
    std::vector<Job> jobs;
    for (auto& ofSheet : jobsBySheet) std::ranges::move(ofSheet, std::back_inserter(jobs));
    return jobs;
}

std::string ArtBaker::Rasterise(const Job& job) {
    const Picture& picture = job.picture;
    return _oven.Cached(job.key,
                        [&] { return Bitmap::FromSvg(picture.svg, picture.pixelWidth, picture.pixelHeight).ToPng(); });
}

// Needs at least one sprite; Bake() ensures this, as each atlas was entered for a job that
// survives the erase.
void ArtBaker::EmitAtlas(const fs::path& name, const std::vector<const Job*>& sprites) {
    std::vector<Box> boxes;
    std::string keys;
    for (const Job* sprite : sprites) {
        boxes.push_back({.width = sprite->picture.pixelWidth, .height = sprite->picture.pixelHeight});
        keys += sprite->key;
    }
    // A failed layout is no single sprite's fault, so it is reported against the file of the last
    // one.
    const ArtFile& blamed = *sprites.back()->file;
    const Box page = blamed.At(blamed.Root(), [&] { return LayOutAtlas(boxes); });

    nlohmann::json index{{"width", page.width}, {"height", page.height}};
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& [file, picture, key] = *sprites[i];
        // Looking up a new name creates a null entry; one that is not null was filled by an
        // earlier sprite of the same name.
        nlohmann::json& entry = index["sprites"][picture.name];
        if (!entry.is_null())
            file->Fail(file->Root(), fmt::format("{} already has a sprite '{}'", picture.atlas, picture.name));
        const Box& box = boxes[i];
        entry = {{"x", box.x},
                 {"y", box.y},
                 {"w", box.width},
                 {"h", box.height},
                 {"border", picture.border},
                 {"scale", picture.scale}};
    }
    _oven.Emit(name.string() + ".atlas.json", index.dump());
    // The key joins those of the sprites in order, so the page counts as changed when a sprite's
    // pixels or size change, or their sequence does. Names and borders affect only the index.
    _oven.Emit(name.string() + ".png", Hash(keys), [&] {
        Bitmap bitmap(page.width, page.height);
        for (size_t i = 0; i < sprites.size(); ++i)
            bitmap.PasteWithRim(Bitmap::FromPng(Rasterise(*sprites[i])), boxes[i].x, boxes[i].y);
        return bitmap.ToPng();
    });
}

}  // namespace veltrune::pack
