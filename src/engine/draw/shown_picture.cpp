#include "engine/draw/shown_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

namespace veltrune {
namespace {

using Vertex = DrawList::Vertex;
using Quad = std::span<const Vertex, 4>;
static_assert(sizeof(Vertex) == sizeof(Vec4) + sizeof(Vec2) + sizeof(DrawList::PackedColor),
              "vertices are compared byte for byte, so they must have no padding");

/// A changed area also takes in the pixels that filtering and rounding may touch beside a quad.
constexpr int kMargin = 1;
/// Beyond this share of the target, drawing all at once is as quick as drawing the parts.
constexpr float kMostOfTarget = 0.6f;

// Byte for byte: a float that reads equal but differs in its bits only costs a needless frame.
bool AreSame(Quad a, Quad b) { return std::memcmp(a.data(), b.data(), sizeof(Vertex) * 4) == 0; }

int Area(const PixelRect& rect) { return rect.width * rect.height; }

PixelRect Join(const PixelRect& a, const PixelRect& b) {
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

/// Rectangles that touch are joined, and then the pair whose join adds the least until few are left.
class Areas {
public:
    explicit Areas(PixelSize target) : _target(target) {}

    /// False once a quad's extent is unknown, when all must be drawn.
    bool Add(Quad quad) {
        const std::optional<PixelRect> pixels = PixelsOfQuad(quad.data(), _target);
        if (!pixels) return false;
        if (Area(*pixels) == 0) return true;
        PixelRect joined = *pixels;
        // A join may reach others that it now touches.
        for (bool isGrowing = true; isGrowing;) {
            isGrowing = false;
            for (auto rect = _rects.begin(); rect != _rects.end();) {
                if (!Touch(*rect, joined)) {
                    ++rect;
                    continue;
                }
                joined = Join(joined, *rect);
                rect = _rects.erase(rect);
                isGrowing = true;
            }
        }
        _rects.push_back(joined);
        if (_rects.size() > kMostKept) JoinCheapestPair();
        return true;
    }

    std::vector<PixelRect> Take() && {
        while (_rects.size() > ShownPicture::kMaxAreas) JoinCheapestPair();
        int covered = 0;
        for (const PixelRect& rect : _rects) covered += Area(rect);
        if (covered > kMostOfTarget * _target.width * _target.height) return {{0, 0, _target.width, _target.height}};
        return std::move(_rects);
    }

private:
    /// Scattered sparks would otherwise make a great many.
    static constexpr std::size_t kMostKept = 2 * ShownPicture::kMaxAreas;

    void JoinCheapestPair() {
        std::size_t first = 0;
        std::size_t second = 1;
        int cheapest = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < _rects.size(); ++i) {
            for (std::size_t j = i + 1; j < _rects.size(); ++j) {
                const int added = Area(Join(_rects[i], _rects[j])) - Area(_rects[i]) - Area(_rects[j]);
                if (added < cheapest) std::tie(first, second, cheapest) = std::tuple(i, j, added);
            }
        }
        _rects[first] = Join(_rects[first], _rects[second]);
        _rects.erase(_rects.begin() + static_cast<std::ptrdiff_t>(second));
    }

    PixelSize _target;
    std::vector<PixelRect> _rects;
};

Quad QuadAt(const std::vector<Vertex>& vertices, int index) {
    return Quad(vertices.data() + static_cast<std::ptrdiff_t>(index) * 4, 4);
}

}  // namespace

std::optional<PixelRect> PixelsOfQuad(const DrawList::Vertex* corners, PixelSize target) {
    Vec2 low(std::numeric_limits<float>::max());
    Vec2 high(std::numeric_limits<float>::lowest());
    for (const Vertex& vertex : std::span(corners, 4)) {
        if (!(vertex.position.w > 0)) return std::nullopt;
        const Vec2 point =
            (Vec2(vertex.position) / vertex.position.w * 0.5f + 0.5f) * Vec2(target.width, target.height);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    if (!std::isfinite(low.x + low.y + high.x + high.y)) return std::nullopt;
    // A corner near the eye lands far outside, beyond what an int holds: only the target matters.
    const Vec2 size(target.width, target.height);
    low = glm::clamp(glm::floor(low) - static_cast<float>(kMargin), Vec2(0), size);
    high = glm::clamp(glm::ceil(high) + static_cast<float>(kMargin), Vec2(0), size);
    const auto left = static_cast<int>(low.x);
    const auto bottom = static_cast<int>(low.y);
    const auto right = static_cast<int>(high.x);
    const auto top = static_cast<int>(high.y);
    return PixelRect{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

std::vector<PixelRect> ShownPicture::ChangedAreas(const DrawList& list, std::size_t* unchanged) const {
    const PixelSize target = list.Target();
    const std::vector<PixelRect> whole = {{0, 0, target.width, target.height}};
    std::size_t firstChanged = list.Batches().size();
    const auto result = [&](std::vector<PixelRect> areas) {
        if (unchanged) *unchanged = areas == whole ? 0 : firstChanged;
        return areas;
    };
    if (!_isKept || list.GetTrail() || target != _target || list.Background() != _background) return result(whole);

    // Quads are drawn batch after batch, so a pixel that no changed quad covers, before or now, keeps its colour. The
    // batches that came or went, as sparks join and leave, lie between those that stayed; so do the quads that a
    // batch gained or lost.
    Areas areas(target);
    const auto addAll = [&](const DrawList::Batch& batch, const std::vector<Vertex>& vertices) {
        for (int quad = 0; quad < batch.quadCount; ++quad) {
            if (!areas.Add(QuadAt(vertices, batch.firstQuad + quad))) return false;
        }
        return true;
    };
    // Also lowers the first changed batch to the one in the list now, at `index`, when any of its quads differ.
    const auto compare = [&](std::size_t index, const DrawList::Batch& before) {
        const DrawList::Batch& now = list.Batches()[index];
        const auto nowQuad = [&](int quad) { return QuadAt(list.Vertices(), now.firstQuad + quad); };
        const auto beforeQuad = [&](int quad) { return QuadAt(_vertices, before.firstQuad + quad); };
        if (now.quadCount == before.quadCount) {
            for (int quad = 0; quad < now.quadCount; ++quad) {
                if (AreSame(nowQuad(quad), beforeQuad(quad))) continue;
                firstChanged = std::min(firstChanged, index);
                if (!areas.Add(nowQuad(quad)) || !areas.Add(beforeQuad(quad))) return false;
            }
            return true;
        }
        firstChanged = std::min(firstChanged, index);
        const int common = std::min(now.quadCount, before.quadCount);
        int head = 0;
        while (head < common && AreSame(nowQuad(head), beforeQuad(head))) ++head;
        int tail = 0;
        while (tail < common - head &&
               AreSame(nowQuad(now.quadCount - 1 - tail), beforeQuad(before.quadCount - 1 - tail))) {
            ++tail;
        }
        for (int quad = head; quad < now.quadCount - tail; ++quad) {
            if (!areas.Add(nowQuad(quad))) return false;
        }
        for (int quad = head; quad < before.quadCount - tail; ++quad) {
            if (!areas.Add(beforeQuad(quad))) return false;
        }
        return true;
    };

    const std::vector<DrawList::Batch>& batches = list.Batches();
    const std::size_t common = std::min(batches.size(), _keys.size());
    std::size_t head = 0;
    while (head < common && KeyOf(batches[head]) == _keys[head]) ++head;
    std::size_t tail = 0;
    while (tail < common - head && KeyOf(batches[batches.size() - 1 - tail]) == _keys[_keys.size() - 1 - tail]) {
        ++tail;
    }
    for (std::size_t i = 0; i < head; ++i) {
        if (!compare(i, _batches[i])) return result(whole);
    }
    for (std::size_t i = 1; i <= tail; ++i) {
        if (!compare(batches.size() - i, _batches[_batches.size() - i])) return result(whole);
    }
    // Batches that came or went lie between those that stayed.
    if (head < batches.size() - tail || head < _batches.size() - tail) firstChanged = std::min(firstChanged, head);
    for (std::size_t i = head; i < batches.size() - tail; ++i) {
        if (!addAll(batches[i], list.Vertices())) return result(whole);
    }
    for (std::size_t i = head; i < _batches.size() - tail; ++i) {
        if (!addAll(_batches[i], _vertices)) return result(whole);
    }
    return result(std::move(areas).Take());
}

void ShownPicture::Remember(const DrawList& list) {
    _isKept = !list.GetTrail();
    _target = list.Target();
    _background = list.Background();
    _vertices.assign(list.Vertices().begin(), list.Vertices().end());
    _batches.clear();
    _keys.clear();
    for (const DrawList::Batch& batch : list.Batches()) {
        // Only where its quads lie: the textures are known by their keys.
        _batches.push_back({.firstQuad = batch.firstQuad, .quadCount = batch.quadCount});
        _keys.push_back(KeyOf(batch));
    }
}

void ShownPicture::Forget() { _isKept = false; }

ShownPicture::BatchKey ShownPicture::KeyOf(const DrawList::Batch& batch) {
    BatchKey key{.level = batch.level, .pipeline = batch.pipeline};
    key.pipeline.mask = nullptr;
    if (batch.texture) {
        key.texture = batch.texture->Serial();
        // Its smaller sizes blend neighbouring pixels, so what was added there may show in what was drawn.
        key.revision = batch.level == 0 ? batch.texture->LookRevision() : batch.texture->Revision();
    }
    if (batch.pipeline.mask) {
        key.mask = batch.pipeline.mask->Serial();
        key.maskRevision = batch.pipeline.mask->Revision();
    }
    return key;
}

}  // namespace veltrune
