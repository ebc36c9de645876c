#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"

namespace veltrune {

/// An argument column of a support row: "key:value" entries joined by ",".
class SupportArgs {
public:
    explicit SupportArgs(std::string_view text);

    /// The last value of that key.
    std::optional<std::string> Find(std::string_view key) const;
    /// Throws FormatError when the value is not a number.
    template <class T>
    T Get(std::string_view key, T fallback) const {
        const std::optional<std::string> value = Find(key);
        return value ? Parse<T>(*value) : fallback;
    }
    /// For the columns that are read by position, whatever their keys say: the value of that entry, empty for an
    /// entry without one. Throws std::out_of_range past the end.
    const std::string& ValueAt(size_t entry) const { return _pairs.at(entry).value; }

private:
    struct Pair {
        std::string key;
        std::string value;
        bool hasValue = false;
    };

    std::vector<Pair> _pairs;
};

}  // namespace veltrune
