/*
 * Keeps two separate key-value stores in memory, one per access level, each a JSON object behind
 * its own mutex. Load fills a store from its file or from the spare copy beside it; getters and
 * setters touch memory only, and changes reach the disk when Save is called. Load must come first,
 * since a store without a path is not saved. Getters give the fallback for a value of another type
 * as they do for a missing one.
 */
#include "engine/storage/preferences.h"

#include <filesystem>
#include <mutex>

#include "engine/base/json.h"
#include "engine/base/log.h"

namespace veltrune {
namespace {

struct Contents {
    std::mutex mutex;
    std::string path;
    // Stays an object throughout, because value() throws on any other type; Load puts an empty one
    // in place of anything else.
    Json values = Json::object();
    // True when something was on the disk but neither the file nor its copy gave an object. A
    // first run, with both missing, leaves it false.
    bool isLost = false;
};

std::string CopyOf(const std::string& path) { return path + ".last"; }

/// Null when the file is missing; discarded when it cannot be read as an object.
Json ReadObject(const std::string& path) {
    const std::optional<std::string> text = files::Read(path);
    std::error_code error;
    // files::Read gives nothing for a missing file and for an unreadable one alike, so the two are
    // told apart here.
    if (!text) return std::filesystem::exists(path, error) ? Json(Json::value_t::discarded) : Json();
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception. Valid JSON that is not an object, such as [1], is turned into the same below.
    Json stored = Json::parse(*text, nullptr, false);
    return stored.is_object() ? stored : Json(Json::value_t::discarded);
}

/// The file, or its copy when the file is damaged or missing: null when both are missing, discarded when what is
/// there cannot be read.
Json ReadStored(const std::string& path) {
    Json stored = ReadObject(path);
    if (!stored.is_object()) {
        Json copy = ReadObject(CopyOf(path));
        // A readable copy wins over a bad file, and a missing file takes whatever state the copy
        // has. A damaged file without a copy stays discarded, so that a loss does not pass for a
        // first run.
        if (copy.is_object() || stored.is_null()) stored = std::move(copy);
    }
    return stored;
}

// A variable template: each access level gets its own contents and mutex.
template <files::Access>
Contents contentsOf;

template <files::Access kAccess>
Json Find(const std::string& key) {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    // Returns a copy, so callers can examine it after the lock is gone.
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
    // A null stored in the file counts as no key.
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
    // No conversion is tried: 3.5 or "3" gives the fallback.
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
    // Clearing keeps the JSON type, so this leaves an empty object rather than null.
    contentsOf<kAccess>.values.clear();
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::Save() {
    Contents& contents = contentsOf<kAccess>;
    // Held through both writes, so two saves cannot interleave and leave the file and its copy
    // with different contents; getters and setters wait meanwhile.
    const std::scoped_lock lock(contents.mutex);
    if (contents.path.empty()) return;
    // Made before either file is touched, so a throw from dump, as for a string that is not valid
    // UTF-8, leaves both as they were.
    const std::string text = contents.values.dump();
    files::Write(contents.path, text, kAccess);
    // Only once the file is whole, so that one of the two always is. The file is saved by then: a copy that cannot
    // be kept costs only the spare.
    try {
        // Uses the file's own access, so the copy of an owner-only file is owner-only too.
        files::Write(CopyOf(contents.path), text, kAccess);
    } catch (const std::system_error& error) {
        Log::Warning("The spare copy of {} cannot be kept: {}", contents.path, error.what());
    }
}

template <files::Access kAccess>
void KeyValueStore<kAccess>::Load(const std::string& path) {
    // Read before the lock is taken, so other threads can go on using the old values during the
    // disk access.
    Json stored = ReadStored(path);
    Contents& contents = contentsOf<kAccess>;
    const std::scoped_lock lock(contents.mutex);
    contents.path = path;
    contents.isLost = stored.is_discarded();
    contents.values = stored.is_object() ? std::move(stored) : Json::object();
}

// Goes to the disk each time and leaves the loaded store alone, so changes not yet saved do not
// show. A missing key, a value that is no string and an unreadable file all give an empty string.
template <files::Access kAccess>
std::string KeyValueStore<kAccess>::ReadString(const std::string& path, const std::string& key) {
    const Json stored = ReadStored(path);
    const Json value = stored.is_object() ? stored.value(key, Json()) : Json();
    return value.is_string() ? value.get<std::string>() : std::string();
}

template <files::Access kAccess>
bool KeyValueStore<kAccess>::IsLost() {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    return contentsOf<kAccess>.isLost;
}

// Save does not clear the mark; only this or another Load does.
template <files::Access kAccess>
void KeyValueStore<kAccess>::ForgetLoss() {
    const std::scoped_lock lock(contentsOf<kAccess>.mutex);
    contentsOf<kAccess>.isLost = false;
}

// The member definitions live in this source file, so other files can link only to the instances
// made here. A new access level needs its own line.
template class KeyValueStore<files::Access::kDefault>;
template class KeyValueStore<files::Access::kOwnerOnly>;

}  // namespace veltrune
