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
/// An area above a deeper background is left whole rather than cut into more pieces than this.
constexpr std::size_t kMostPieces = 4;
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
    /// Rectangles are not joined where that would newly reach one of `apart`.
    explicit Areas(std::span<const PixelRect> apart = {}) : _apart(apart) {}

    void Add(const PixelRect& pixels) {
        if (Area(pixels) == 0) return;
        PixelRect joined = pixels;
        // A join may reach others that it now touches.
        for (bool isGrowing = true; isGrowing;) {
            isGrowing = false;
            for (auto rect = _rects.begin(); rect != _rects.end();) {
                if (!Touch(*rect, joined) || !MayJoin(*rect, joined)) {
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
    }

    /// At most `most` rectangles.
    std::vector<PixelRect> Take(std::size_t most = ShownPicture::kMaxAreas) && {
        while (_rects.size() > most) JoinCheapestPair();
        return std::move(_rects);
    }

    bool IsEmpty() const { return _rects.empty(); }

private:
    bool Reaches(const PixelRect& rect) const {
        return std::ranges::any_of(_apart, [&](const PixelRect& other) {
            return rect.x < other.x + other.width && other.x < rect.x + rect.width && rect.y < other.y + other.height &&
                   other.y < rect.y + rect.height;
        });
    }

    bool MayJoin(const PixelRect& a, const PixelRect& b) const {
        return _apart.empty() || !Reaches(Join(a, b)) || (Reaches(a) && Reaches(b));
    }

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

    std::span<const PixelRect> _apart;
    std::vector<PixelRect> _rects;
};

/// What of `from` lies outside `cut`, in at most four rectangles.
void Subtract(const PixelRect& from, const PixelRect& cut, std::vector<PixelRect>& into) {
    const int left = std::max(from.x, cut.x);
    const int right = std::min(from.x + from.width, cut.x + cut.width);
    const int bottom = std::max(from.y, cut.y);
    const int top = std::min(from.y + from.height, cut.y + cut.height);
    if (left >= right || bottom >= top) {
        into.push_back(from);
        return;
    }
    const auto add = [&](int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0) into.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    add(from.x, from.y, from.x + from.width, bottom);
    add(from.x, top, from.x + from.width, from.y + from.height);
    add(from.x, bottom, left, top);
    add(right, bottom, from.x + from.width, top);
}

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

std::vector<PixelRect> ShownPicture::ChangedAreas(const DrawList& list, std::size_t* unchanged,
                                                  DeepChanges* deep) const {
    const PixelSize target = list.Target();
    const std::vector<PixelRect> whole = {{0, 0, target.width, target.height}};
    std::size_t firstChanged = list.Batches().size();
    const std::size_t deepBefore = deep ? std::exchange(deep->depth, 0) : 0;
    if (deep) {
        deep->below.clear();
        deep->isAbove.clear();
        deep->heaviest = 0;
    }
    const auto result = [&](std::vector<PixelRect> areas) {
        if (unchanged) *unchanged = areas == whole ? 0 : firstChanged;
        if (deep && areas == whole) deep->depth = 0;
        return areas;
    };
    if (!_isKept || list.GetTrail() || target != _target || list.Background() != _background) return result(whole);

    // Quads are drawn batch after batch, so a pixel that no changed quad covers, before or now, keeps its colour. The
    // batches that came or went, as sparks join and leave, lie between those that stayed; so do the quads that a
    // batch gained or lost. Each change is known by the batch of the list now from which it may show.
    struct Change {
        PixelRect pixels;
        std::size_t batch = 0;
    };
    std::vector<Change> changes;
    const auto add = [&](Quad quad, std::size_t batch) {
        const std::optional<PixelRect> pixels = PixelsOfQuad(quad.data(), target);
        if (pixels) changes.push_back({*pixels, batch});
        return pixels.has_value();
    };
    const auto addAll = [&](const DrawList::Batch& batch, const std::vector<Vertex>& vertices, std::size_t index) {
        for (int quad = 0; quad < batch.quadCount; ++quad) {
            if (!add(QuadAt(vertices, batch.firstQuad + quad), index)) return false;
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
                if (!add(nowQuad(quad), index) || !add(beforeQuad(quad), index)) return false;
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
            if (!add(nowQuad(quad), index)) return false;
        }
        for (int quad = head; quad < before.quadCount - tail; ++quad) {
            if (!add(beforeQuad(quad), index)) return false;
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
        if (!addAll(batches[i], list.Vertices(), head)) return result(whole);
    }
    for (std::size_t i = head; i < _batches.size() - tail; ++i) {
        if (!addAll(_batches[i], _vertices, head)) return result(whole);
    }

    // The kept batches of the deep background, counted in the list now: those before the batches that came or went
    // stand where they were, those after them moved with the rest of the list. Where it ends among those that came or
    // went, every quad of which is a change below it, it may end anywhere among those that came, but after the first.
    std::size_t depth = 0;
    const std::size_t tailBefore = _batches.size() - tail;
    const std::size_t tailNow = batches.size() - tail;
    if (deepBefore > _batches.size()) {
        depth = 0;
    } else if (deepBefore <= head) {
        depth = deepBefore;
    } else if (deepBefore > tailBefore) {
        depth = deepBefore + batches.size() - _batches.size();
    } else if (head < tailNow) {
        depth = std::clamp(deepBefore + batches.size(), head + 1 + _batches.size(), tailNow + _batches.size()) -
                _batches.size();
    }
    // Those below it first, so that the areas above it are not joined over them.
    Areas below;
    for (const Change& change : changes) {
        if (change.batch < depth) below.Add(change.pixels);
    }
    std::vector<PixelRect> lowAreas = std::move(below).Take(ShownPicture::kMaxAreas / 2);
    Areas above(lowAreas);
    for (const Change& change : changes) {
        if (change.batch >= depth) above.Add(change.pixels);
    }
    std::vector<PixelRect> areas;
    if (deep) {
        deep->depth = depth;
        std::vector<long> covered(batches.size() + 1, 0);
        for (const Change& change : changes) covered[change.batch] += Area(change.pixels);
        deep->heaviest = static_cast<std::size_t>(std::ranges::max_element(covered) - covered.begin());
    }
    if (!lowAreas.empty() && !above.IsEmpty()) {
        deep->below = std::move(lowAreas);
        // What lies in an area below is drawn whole there, so the areas above leave it out, unless that would cut
        // them into many.
        for (const PixelRect& area : std::move(above).Take(ShownPicture::kMaxAreas / 2)) {
            std::vector<PixelRect> pieces = {area};
            for (const PixelRect& low : deep->below) {
                std::vector<PixelRect> left;
                for (const PixelRect& piece : pieces) Subtract(piece, low, left);
                pieces = std::move(left);
                if (pieces.size() > kMostPieces) break;
            }
            if (pieces.size() > kMostPieces) {
                areas.push_back(area);
                deep->isAbove.push_back(false);
                continue;
            }
            areas.insert(areas.end(), pieces.begin(), pieces.end());
            deep->isAbove.resize(areas.size(), true);
        }
        areas.insert(areas.end(), deep->below.begin(), deep->below.end());
        deep->isAbove.resize(areas.size(), false);
    } else if (!lowAreas.empty()) {
        areas = std::move(lowAreas);
        deep->below = areas;
        deep->isAbove.assign(areas.size(), false);
    } else {
        areas = std::move(above).Take();
        if (deep) deep->isAbove.assign(areas.size(), depth > 0);
    }
    int covered = 0;
    for (const PixelRect& area : areas) covered += Area(area);
    if (covered > kMostOfTarget * target.width * target.height) return result(whole);
    return result(std::move(areas));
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
