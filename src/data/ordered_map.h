/*
 * Keeps the pairs in a vector, which gives the iteration order, and a hash index from each key to
 * its position there. Both members must change together, since lookups trust the stored position
 * without comparing keys. A key that is erased and added again goes to the end.
 */
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace veltrune {

/// A hash map that iterates as (key, value) pairs in the order in which the keys were first added.
template <class Key, class Value>
class OrderedMap {
public:
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool contains(Key key) const { return _index.contains(key); }

    /// Null when `key` is absent. Valid until the map changes.
    const Value* Find(Key key) const {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : &_entries[found->second].second;
    }
    Value* Find(Key key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    Value& operator[](Key key) {
        // The size is taken before the append, so it is the position that the new pair will fill.
        const auto [found, isNew] = _index.try_emplace(key, _entries.size());
        if (isNew) _entries.emplace_back(key, Value{});
        return _entries[found->second].second;
    }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        values.reserve(size());
        for (const auto& entry : _entries) values.push_back(entry.second);
        return values;
    }

    void erase(Key key) {
        const auto removed = _index.extract(key);
        if (!removed) return;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(removed.mapped()));
        // Pairs behind the gap have moved down by one. After erasing B from A, B, C, D, the index
        // of C becomes 1 and that of D becomes 2.
        for (size_t i = removed.mapped(); i < size(); ++i) _index[_entries[i].first] = i;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

private:
    std::vector<std::pair<Key, Value>> _entries;
    std::unordered_map<Key, size_t> _index;
};

}  // namespace veltrune
