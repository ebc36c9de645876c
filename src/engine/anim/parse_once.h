#pragma once

#include <map>
#include <memory>

#include "engine/resources/unload_hooks.h"
#include "engine/scene/template_node.h"

namespace veltrune {

/// The `T` that `parse` makes of a node, shared by every instance of the node's template. It goes once its template
/// has gone and no instance holds it, when the assets nobody holds are unloaded: what it holds (the sprites of every
/// particle of a battle) must not stay behind with it.
template <class T, class Parser>
std::shared_ptr<T> ParseOnce(const TemplateNode& node, Parser parse) {
    using Parsed = std::map<std::weak_ptr<const TemplateNode>, std::shared_ptr<T>, std::owner_less<>>;
    static Parsed& parsed = []() -> Parsed& {
        static Parsed map;
        AddUnloadStep([] { return std::erase_if(map, [](const auto& entry) { return entry.first.expired(); }); });
        return map;
    }();
    const std::weak_ptr<const TemplateNode> key = node.weak_from_this();
    if (const auto found = parsed.find(key); found != parsed.end()) return found->second;
    std::erase_if(parsed, [](const auto& entry) { return entry.first.expired(); });
    auto result = std::make_shared<T>(parse(node));
    return parsed[key] = std::move(result);
}

}  // namespace veltrune
