#pragma once

#include <array>
#include <memory>

#include "pack/art/parameters.h"
#include "pack/xml_source.h"

namespace veltrune::pack {

/// One SVG source, with an index of what it defines.
class ArtFile : public XmlSource {
public:
    enum class Kind { kDefinition, kTemplate, kPreset };

    /// `folder` is where its pictures go, relative to the resource root.
    ArtFile(fs::path path, fs::path folder, std::string text);

    const fs::path& Folder() const { return _folder; }
    bool IsLibrary() const { return Path().filename().string().starts_with('_'); }
    /// An empty node if there is none.
    pugi::xml_node Find(Kind kind, const std::string& id) const;

private:
    void Index(pugi::xml_node parent);

    fs::path _folder;
    std::map<std::pair<Kind, std::string>, pugi::xml_node> _index;
};

/// A picture with everything it refers to folded in.
struct Picture {
    /// The resource path, or the sprite's name if it belongs to an atlas.
    std::string name;
    std::string atlas;
    /// A self-contained SVG document.
    std::string svg;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1;
    /// Left, top, right, bottom, in pixels.
    std::array<int, 4> border{};
};

/// The pictures that `file` describes. Throws `SourceError`.
std::vector<Picture> ExpandPictures(const ArtFile& file, std::vector<const ArtFile*> libraries);

}  // namespace veltrune::pack
