/*
 * Makes textures from PNG files or images, and sprites that name parts of them. A texture holds a
 * function that gives its pixels, so loading a PNG reads just its size and decoding waits until
 * Pixels is called. That function also carries a mark that keeps the texture in a locked set for
 * as long as it lives, which LiveTextureNames reads. The two decoders are registered as resources,
 * and the Load methods go through Resources.
 */
#include "engine/draw/texture.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"

namespace veltrune {
namespace {

/// Pictures may be made on worker threads.
std::atomic<std::uint64_t> lastSerial = 0;

/// Every texture alive, for the census of what screens leave behind.
struct LiveTextures {
    std::mutex mutex;
    std::unordered_set<const Texture*> textures;
};

LiveTextures& Live() {
    // Outlives every texture, those of statics too.
    static auto* live = new LiveTextures;
    return *live;
}

/// Rides in a texture's source, which goes with the texture, before its name does.
class LiveMark {
public:
    explicit LiveMark(const Texture* texture) : _texture(texture) {
        const std::scoped_lock lock(Live().mutex);
        Live().textures.insert(_texture);
    }
    ~LiveMark() {
        const std::scoped_lock lock(Live().mutex);
        Live().textures.erase(_texture);
    }
    LiveMark(const LiveMark&) = delete;
    LiveMark& operator=(const LiveMark&) = delete;

private:
    const Texture* _texture;
};

// std::function needs a callable that can be copied and LiveMark cannot be, so the mark is held by
// a shared pointer. It leaves the set when the last copy of the source goes.
Texture::Source Marked(Texture::Source source, const Texture* texture) {
    return [source = std::move(source), mark = std::make_shared<const LiveMark>(texture)] { return source(); };
}

std::shared_ptr<Texture> WrapPng(std::string name, std::string png) {
    const std::optional<PixelSize> size = Image::PngSize(png);
    if (!size) return nullptr;
    // `name` is copied because the texture still needs it below, while the bytes are moved, as the
    // size has been read by now. Damaged pixels give a blank 1 by 1 image, though the texture
    // still reports the size from the PNG.
    auto decode = [name, png = std::move(png)] {
        if (std::optional<Image> image = Image::DecodePng(png)) return std::move(*image);
        Log::Error("The picture {} is damaged", name);
        return Image::Blank(1, 1);
    };
    return std::make_shared<Texture>(std::move(name), *size, std::move(decode));
}

std::shared_ptr<Texture> DecodeTexture(const ResourceFile& file) {
    std::shared_ptr<Texture> texture = WrapPng(file.path, file.bytes);
    if (!texture) throw std::runtime_error("not a PNG");
    return texture;
}

// The entry counts pixels from the top left, while texture coordinates start at the bottom. In a
// picture 128 high, y = 32 and h = 32 give 1 - 0.25 - 0.25 = 0.5. A scale of 2 halves the size and
// the margins but leaves the coordinates alone. A missing x, y, w or h throws.
Sprite ReadSprite(const Json& entry, const TexturePtr& texture) {
    const float scale = entry.value("scale", 1.0f);
    const Vec2 size(entry.at("w").get<float>(), entry.at("h").get<float>());
    const Vec2 topLeft = Vec2(entry.at("x").get<float>(), entry.at("y").get<float>()) / texture->Size();
    const Vec2 extent = size / texture->Size();
    const auto margins = entry.value("border", std::array<float, 4>{});
    return {texture,
            {topLeft.x, 1 - topLeft.y - extent.y, extent.x, extent.y},
            size / scale,
            {margins[0] / scale, margins[1] / scale, margins[2] / scale, margins[3] / scale}};
}

// The picture is loaded from the same resource path as the index, and every sprite shares the one
// pointer to it.
std::shared_ptr<Atlas> DecodeAtlas(const ResourceFile& file) {
    const TexturePtr texture = Texture::Load(file.path);
    if (!texture) throw std::runtime_error("the atlas has no picture");
    const Json index = Json::parse(file.bytes);
    Atlas::SpriteMap sprites;
    for (const auto& [name, entry] : index.at("sprites").items()) sprites.emplace(name, ReadSprite(entry, texture));
    return std::make_shared<Atlas>(file.path, std::move(sprites));
}

}  // namespace

VELTRUNE_RESOURCE(Texture, ".png", DecodeTexture);
VELTRUNE_RESOURCE(Atlas, ".atlas.json", DecodeAtlas);

// `_name` is declared before `_source`, so it is set before the mark enters the set and destroyed
// after the mark has left. LiveTextureNames relies on this. Serials start at 1.
Texture::Texture(std::string name, PixelSize size, Source source, Making making)
    : _name(std::move(name)),
      _size(size),
      _source(Marked(std::move(source), this)),
      _making(making),
      _serial(++lastSerial) {}

TexturePtr Texture::FromPng(std::string name, std::string png) { return WrapPng(std::move(name), std::move(png)); }

TexturePtr Texture::FromImage(std::string name, Image image) {
    // Taken before the image is moved into the source. The source returns a copy each time, so it
    // can be called again.
    const PixelSize size{image.width, image.height};
    return std::make_shared<Texture>(std::move(name), size, [image = std::move(image)] { return image; });
}

TexturePtr Texture::Load(std::string_view path) { return Resources::Load<Texture>(path); }

const TexturePtr& Texture::White() {
    static const TexturePtr white = FromImage("White", {1, 1, 4, {255, 255, 255, 255}});
    return white;
}

Sprite Sprite::Whole(TexturePtr texture) {
    if (!texture) return {};
    // Read before the pointer is moved from in the line below.
    const Vec2 size = texture->Size();
    return {.texture = std::move(texture), .size = size};
}

// Splits at the first colon. The sprite is returned by value and holds its texture, so it stays
// usable after the atlas is gone.
Sprite Sprite::Load(std::string_view path) {
    const std::size_t colon = path.find(':');
    if (colon == path.npos) return Whole(Texture::Load(path));
    const AtlasPtr atlas = Atlas::Load(path.substr(0, colon));
    const Sprite* sprite = atlas ? atlas->Find(path.substr(colon + 1)) : nullptr;
    return sprite ? *sprite : Sprite();
}

AtlasPtr Atlas::Load(std::string_view path) { return Resources::Load<Atlas>(path); }

const Sprite* Atlas::Find(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : &found->second;
}

std::vector<std::string> LiveTextureNames() {
    // Held until the names are copied: a texture being destroyed waits for this lock in its mark,
    // while its name still exists.
    const std::scoped_lock lock(Live().mutex);
    std::vector<std::string> names;
    names.reserve(Live().textures.size());
    for (const Texture* texture : Live().textures) names.push_back(texture->Name());
    return names;
}

}  // namespace veltrune
