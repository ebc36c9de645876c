/*
 * Finds a word in the text with its line breaks removed, then turns the letter's place back into a
 * row and a column and these into boxes.
 */
#include "fx/model/word_boxes.h"

#include <algorithm>
#include <string>

#include "engine/base/text.h"

namespace veltrune {

std::vector<Rect> FindWordBoxes(std::string_view text, std::string_view word, const Rect& area) {
    const std::u16string letters = ToUtf16(word);
    size_t column = ToUtf16(ReplaceAll(text, "\n", "")).find(letters);
    if (letters.empty() || column == std::u16string::npos) return {};

    std::vector<size_t> lengths;
    for (const std::string& line : Split(text, '\n')) lengths.push_back(Utf16Length(line));
    // With "abc\nde" and "cd", column 2 stays in row 0; one letter fits there, so the second box
    // starts row 1.
    size_t row = 0;
    while (column >= lengths[row]) column -= lengths[row++];

    const Vec2 cell = Vec2(area.width, area.height) / Vec2(std::ranges::max(lengths), lengths.size());
    const auto box = [&](size_t line, size_t first, size_t count) {
        // Row 0 is the top line, while y grows upwards, hence the flip.
        const Vec2 corner = Vec2(area.x, area.y) + cell * Vec2(first, lengths.size() - line - 1);
        return Rect{corner.x, corner.y, cell.x * static_cast<float>(count), cell.y};
    };
    const size_t head = std::min(letters.size(), lengths[row] - column);
    if (head == letters.size()) return {box(row, column, head)};
    return {box(row, column, head), box(row + 1, 0, letters.size() - head)};
}

}  // namespace veltrune
