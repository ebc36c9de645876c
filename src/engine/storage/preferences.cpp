#include "engine/storage/preferences.h"

#include <mutex>

#include "engine/base/json.h"

namespace veltrune {
namespace {

struct Contents {
    std::mutex mutex;
    std::string path;
    Json values = Json::object();
};

template <files::Access>
Contents contentsOf;

template <files::Access kAccess>
Json Find(const std::string& key) {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    return contentsOf<kAccess>.values.value(key, Json());
}

template <files::Access kAccess>
void Put(const std::string& key, Json value) {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    contentsOf<kAccess>.values[key] = std::move(value);
}

}  // namespace

template <files::Access kAccess>
bool KeyValueStore<kAccess>::HasKey(const std::string& key) {
    return !Find<kAccess>(key).is_null();
}

template <files::Access kAccess>
std::string KeyValueStore<kAccess>::GetString(const std::string& key, const std::string& fallback) {
    const Json value = Find<kAccess>(key);
    return value.is_string() ? value.get<std::string>() : fallback;
}

template <files::Access kAccess>
int KeyValueStore<kAccess>::GetInt(const std::string& key, int fallback) {
    const Json value = Find<kAccess>(key);
    return value.is_number_integer() ? value.get<int>() : fallback;
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::SetString(const std::string& key, const std::string& value) {
    Put<kAccess>(key, value);
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::SetInt(const std::string& key, int value) {
    Put<kAccess>(key, value);
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::DeleteKey(const std::string& key) {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    contentsOf<kAccess>.values.erase(key);
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::DeleteAll() {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    contentsOf<kAccess>.values.clear();
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::Save() {
    Contents& contents = contentsOf<kAccess>;
    const std::scoped_lock lock(contents.mutex);
    if (!contents.path.empty()) files::Write(contents.path, contents.values.dump(), kAccess);
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::Load(const std::string& path) {
    Json stored = Json::parse(files::Read(path).value_or(""), nullptr, false);
    Contents& contents = contentsOf<kAccess>;
    const std::scoped_lock lock(contents.mutex);
    contents.path = path;
    contents.values = stored.is_object() ? std::move(stored) : Json::object();
}

template class KeyValueStore<files::Access::kDefault>;
template class KeyValueStore<files::Access::kOwnerOnly>;

}  // namespace veltrune
