#pragma once

#include "pack/art/art_file.h"
#include "pack/oven.h"

namespace veltrune::pack {

/// Turns folders of SVG sources into pictures and atlases.
class ArtBaker {
public:
    /// With `only`, bakes just the files whose path holds that text, and the whole of any atlas they add to.
    ArtBaker(Oven& oven, std::string only) : _oven(oven), _only(std::move(only)) {}

    /// Libraries met here stay available to the folders baked later.
    void Bake(const fs::path& source, const fs::path& target);

private:
    struct Job {
        const ArtFile* file;
        Picture picture;
        std::string key;
    };

    std::vector<Job> Expand(const fs::path& source);
    std::string Rasterise(const Job& job);
    void EmitAtlas(const fs::path& name, const std::vector<const Job*>& sprites);

    Oven& _oven;
    std::string _only;
    std::vector<std::unique_ptr<ArtFile>> _files;
    std::vector<const ArtFile*> _libraries;
};

}  // namespace veltrune::pack
