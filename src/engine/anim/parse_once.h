#pragma once

#include <map>
#include <memory>

#include "engine/scene/template_node.h"

namespace veltrune {

/// The `T` that `parse` makes of a node, shared by every instance of the node's template.
template <class T, class Parser>
std::shared_ptr<T> ParseOnce(const TemplateNode& node, Parser parse) {
    static std::map<std::weak_ptr<const TemplateNode>, std::shared_ptr<T>, std::owner_less<>> parsed;
    const std::weak_ptr<const TemplateNode> key = node.weak_from_this();
    if (const auto found = parsed.find(key); found != parsed.end()) return found->second;
    std::erase_if(parsed, [](const auto& entry) { return entry.first.expired(); });
    auto result = std::make_shared<T>(parse(node));
    return parsed[key] = std::move(result);
}

}  // namespace veltrune
