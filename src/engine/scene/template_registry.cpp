/*
 * Keeps one name-to-function map for each function type, which the static members fill and search.
 * A later registration under a taken name is logged and dropped, so the first one stays in force.
 */
#include "engine/scene/template_registry.h"

#include <map>
#include <string>

#include "engine/base/log.h"

namespace veltrune {
namespace {

template <class Entry>
std::map<std::string, Entry, std::less<>>& Table() {
    // Built on first use, so registrations that run before main find a ready map whatever order
    // the source files are initialised in.
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

template <class Entry>
void Add(std::string_view name, Entry entry) {
    if (!Table<Entry>().emplace(name, entry).second) Log::Error("\"{}\" is registered for templates twice", name);
}

template <class Entry>
Entry Find(std::string_view name) {
    // The map compares with std::less<>, so a string_view is looked up without making a
    // std::string.
    const auto found = Table<Entry>().find(name);
    return found == Table<Entry>().end() ? nullptr : found->second;
}

}  // namespace

VELTRUNE_ELEMENT_BUILDER("object", [](Object&, const TemplateNode&) {});

void TemplateRegistry::AddComponent(std::string_view name, ComponentFactory factory) { Add(name, factory); }

void TemplateRegistry::AddElement(std::string_view tag, ElementBuilder builder) { Add(tag, builder); }

TemplateRegistry::ComponentFactory TemplateRegistry::FindComponent(std::string_view name) {
    return Find<ComponentFactory>(name);
}

TemplateRegistry::ElementBuilder TemplateRegistry::FindElement(std::string_view tag) {
    return Find<ElementBuilder>(tag);
}

}  // namespace veltrune
