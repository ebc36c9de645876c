#pragma once

#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/registration.h"
#include "engine/scene/template_node.h"

namespace veltrune {

/// What the names in a template mean. Filled before `main` by the macros below.
class TemplateRegistry {
public:
    using ComponentFactory = std::unique_ptr<Component> (*)();
    using ElementBuilder = void (*)(Object& object, const TemplateNode& node);

    static void AddComponent(std::string_view name, ComponentFactory factory);
    static void AddElement(std::string_view tag, ElementBuilder builder);
    /// Null for an unknown name.
    static ComponentFactory FindComponent(std::string_view name);
    static ElementBuilder FindElement(std::string_view tag);
};

/// For element builders: adds a `T` that reads its fields from `node`.
template <class T>
T& AddAuthored(Object& object, const TemplateNode& node) {
    return static_cast<T&>(object.Attach(Object::MakeComponent<T>(), &node));
}

template <class... Components>
void AddAllAuthored(Object& object, const TemplateNode& node) {
    (AddAuthored<Components>(object, node), ...);
}

}  // namespace veltrune

/// Lets templates put a component on an object: `view="Type"`, which reads the object's own attributes, or a child
/// element `<Type field="1"/>`.
#define VELTRUNE_COMPONENT(Type) VELTRUNE_COMPONENT_AS(#Type, Type)
/// The same under another name: `VELTRUNE_COMPONENT_AS("collider", BoxCollider);`.
#define VELTRUNE_COMPONENT_AS(name, Type) \
    VELTRUNE_AT_LOAD(::veltrune::TemplateRegistry::AddComponent(name, &::veltrune::Object::MakeComponent<Type>))
/// An element that makes an object with these components: `VELTRUNE_ELEMENT("label", Label);`.
#define VELTRUNE_ELEMENT(tag, ...) VELTRUNE_ELEMENT_BUILDER(tag, &::veltrune::AddAllAuthored<__VA_ARGS__>)
/// An element whose object is fitted out by a function `(Object&, const TemplateNode&)`.
#define VELTRUNE_ELEMENT_BUILDER(tag, ...) VELTRUNE_AT_LOAD(::veltrune::TemplateRegistry::AddElement(tag, __VA_ARGS__))
