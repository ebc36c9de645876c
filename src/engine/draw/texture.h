#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/draw/image.h"

namespace veltrune {

class Texture;
class Atlas;
using TexturePtr = std::shared_ptr<const Texture>;
using AtlasPtr = std::shared_ptr<const Atlas>;

/// A picture whose size is known at once and whose pixels are produced only when it is first drawn,
/// so a run without a window never decodes anything.
class Texture {
public:
    using Source = std::function<Image()>;
    /// Whether the source may run on any thread, or must draw on the device.
    enum class Making { kAnywhere, kOnDevice };

    Texture(std::string name, PixelSize size, Source source, Making making = Making::kAnywhere);
    /// One picture, known by its address to the device that holds its upload and to the list of live textures:
    /// it is shared through a pointer, never copied or moved.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Null when the bytes are not a PNG.
    static TexturePtr FromPng(std::string name, std::string png);
    static TexturePtr FromImage(std::string name, Image image);
    /// The baked texture at a resource path ("Image/Card/10001/Card"), or null.
    static TexturePtr Load(std::string_view path);
    /// Plain white, for untextured quads.
    static const TexturePtr& White();

    const std::string& Name() const { return _name; }
    int Width() const { return _size.width; }
    int Height() const { return _size.height; }
    Vec2 Size() const { return {_size.width, _size.height}; }
    Image Pixels() const { return _source(); }
    bool IsMadeOnDevice() const { return _making == Making::kOnDevice; }

    /// Rises when the source would give other pixels, so that they are uploaded again.
    std::uint32_t Revision() const { return _revision; }
    /// Rises only when pixels that may have been drawn changed: not when pixels were added where nothing drawn from
    /// it reached, even through filtering. What was drawn from its whole picture before then looks the same.
    std::uint32_t LookRevision() const { return _lookRevision; }
    void MarkChanged() {
        ++_revision;
        ++_lookRevision;
    }
    /// Pixels were added where nothing drawn from it so far reached.
    void MarkAdded() { ++_revision; }
    /// Never shared by two textures of one process, even once one is gone and its memory used again.
    std::uint64_t Serial() const { return _serial; }

private:
    std::string _name;
    PixelSize _size;
    Source _source;
    Making _making;
    std::uint32_t _revision = 0;
    std::uint32_t _lookRevision = 0;
    std::uint64_t _serial;
};

/// The margins of a sprite that keep their size when it is stretched.
struct Border {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool IsEmpty() const { return left + top + right + bottom <= 0; }
};

/// A part of a texture. Texture coordinates have their origin at the bottom left, y up, like everything else.
struct Sprite {
    TexturePtr texture;
    Rect uv{0, 0, 1, 1};
    /// The authored size; `border` is in the same units.
    Vec2 size{0, 0};
    Border border;

    /// All of a texture; an empty sprite for null.
    static Sprite Whole(TexturePtr texture);
    /// "Atlas/Path:SpriteName" or a texture's path; an empty sprite when it is missing.
    static Sprite Load(std::string_view path);
    explicit operator bool() const { return texture != nullptr; }
};

/// Named sprites that share a texture, and so are drawn in one batch.
class Atlas {
public:
    using SpriteMap = std::map<std::string, Sprite, std::less<>>;

    Atlas(std::string name, SpriteMap sprites) : _name(std::move(name)), _sprites(std::move(sprites)) {}

    /// The baked atlas at a resource path, or null.
    static AtlasPtr Load(std::string_view path);

    const std::string& Name() const { return _name; }
    const SpriteMap& Sprites() const { return _sprites; }
    /// Null when there is none of that name. The sprite lives as long as the atlas.
    const Sprite* Find(std::string_view name) const;

private:
    std::string _name;
    SpriteMap _sprites;
};

/// The names of all textures alive, whoever holds them.
std::vector<std::string> LiveTextureNames();

}  // namespace veltrune
