#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace veltrune {

enum class Arrangement { kHorizontal, kVertical };

/// Places its active children at a fixed pitch, rightwards and downwards from its origin: on its first frame, and
/// whenever it is asked to.
class Grid final : public Component {
public:
    void SetArrangement(Arrangement arrangement) { _arrangement = arrangement; }
    float CellWidth() const { return _cellSize.x; }
    float CellHeight() const { return _cellSize.y; }
    void SetCellWidth(float width) { _cellSize.x = width; }
    void SetCellHeight(float height) { _cellSize.y = height; }
    /// Cells before a new row or column begins; 0 is no limit.
    void SetMaxPerLine(int count) { _maxPerLine = count; }

    void Reposition();
    /// What the cells take up.
    Vec2 Size() const;

    void Read(const TemplateNode& node) override;
    void OnStart() override { Reposition(); }

private:
    /// Columns and rows.
    Vec2 Extent(int count) const;

    Arrangement _arrangement = Arrangement::kHorizontal;
    Vec2 _cellSize{200, 200};
    int _maxPerLine = 0;
    Vec2 _pivot{0, 1};
};

/// Keeps its active children end to end, each taking the room that its widgets cover. It starts at its origin or,
/// on a panel, at the edge of the window. Across the stack, children stay where they are.
class Stack final : public Component {
public:
    void Reposition();
    /// Along the stack, as of the last repositioning.
    float Length() const { return _length; }

    void Read(const TemplateNode& node) override;
    void OnStart() override { Reposition(); }
    void OnUpdate() override;

private:
    Arrangement _arrangement = Arrangement::kVertical;
    float _gap = 0;
    bool _isCentered = false;
    float _length = 0;
    std::uint64_t _seenVersion = 0;
};

/// Changes whenever the tree or any widget's size does.
std::uint64_t ContentVersion();

}  // namespace veltrune
