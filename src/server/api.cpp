/*
 * Registers the server's routes and reads the parameters of a call. Each kind of route has its own
 * table, filled through the Routes constructors and searched by exact path. The readers throw a
 * Refusal for a value that does not fit, so a handler goes on only with a usable one. Admit hands
 * each call to the one check that a Gate has registered.
 */
#include "server/api.h"

#include <unordered_map>

#include "engine/base/text.h"

namespace veltrune::server {
namespace {

template <class Route>
std::unordered_map<std::string, Route>& Table() {
    // Built on first use, so static Routes objects in other source files can register in whatever
    // order they are constructed.
    static std::unordered_map<std::string, Route> table;
    return table;
}

template <class Route>
void Register(std::initializer_list<Route> routes) {
    for (const Route& route : routes) {
        // emplace keeps the first entry and reports false for a second one with the same path. The
        // same path may still appear once in each kind of table.
        if (!Table<Route>().emplace(route.path, route).second)
            throw std::logic_error(std::string("two handlers for ") + route.path);
    }
}

template <class Route>
const Route* Find(const std::string& path) {
    const auto found = Table<Route>().find(path);
    return found == Table<Route>().end() ? nullptr : &found->second;
}

// Set to null before constructors of static objects run, so a Gate built early is not overwritten.
void (*gateCheck)(Call&, Access) = nullptr;

}  // namespace

int64_t Call::Int(const std::string& key) const {
    if (const auto number = TryParse<int64_t>(Text(key))) return *number;
    throw Refusal(key + " is not an integer");
}

int64_t Call::Int(const std::string& key, int64_t least, int64_t most) const {
    const int64_t number = Int(key);
    // Both bounds are allowed: with 1 and 3, the values 1 and 3 pass and 4 is refused.
    if (number < least || number > most) throw Refusal(key + " is out of range");
    return number;
}

std::string Call::Text(const std::string& key) const {
    const Json& value = Member(param, key);
    // Numbers are accepted as text; null, booleans, arrays and objects are refused like a missing
    // key.
    if (!value.is_string() && !value.is_number()) throw Refusal(key + " is missing");
    return TextOf(value);
}

std::string Call::Text(const std::string& key, size_t most) const {
    std::string text = Text(key);
    // Counts bytes, not characters: in UTF-8 a kana takes three, so a limit of 12 holds four.
    if (text.size() > most) throw Refusal(key + " is too long");
    return text;
}

Routes::Routes(std::initializer_list<ApiRoute> routes) { Register(routes); }

Routes::Routes(std::initializer_list<GetRoute> routes) { Register(routes); }

Routes::Routes(std::initializer_list<FormRoute> routes) { Register(routes); }

const ApiRoute* Routes::FindApi(const std::string& path) { return Find<ApiRoute>(path); }

const GetRoute* Routes::FindGet(const std::string& path) { return Find<GetRoute>(path); }

const FormRoute* Routes::FindForm(const std::string& path) { return Find<FormRoute>(path); }

Gate::Gate(void (*check)(Call&, Access)) { gateCheck = check; }

void Gate::Admit(Call& call, Access access) {
    Require(gateCheck != nullptr, "no gate is registered");
    gateCheck(call, access);
}

}  // namespace veltrune::server
