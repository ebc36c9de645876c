#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace veltrune {

class TemplateNode;

/// An authored tree of objects, or any other XML content written with the same styles and includes.
/// See docs/templates.md. Also loads as a resource: `Resources::Load<Template>(path)`.
class Template {
public:
    explicit Template(std::shared_ptr<const TemplateNode> root);

    /// Makes the XML files under `folder` known by their paths below it. The runtime adds the package.
    static void AddFolder(const std::filesystem::path& folder);
    /// Makes XML text known as if it were the file `file` ("Prefabs/Test.xml").
    static void AddSource(std::string file, std::string xml);
    /// By path without extension, in any letter case. Null when there is none, or when it is faulty, which is logged.
    static std::shared_ptr<Template> Find(std::string_view path);
    /// The paths of all known templates.
    static std::vector<std::string> Paths();
    /// A template that stands alone, but for the shared styles and what it includes. Throws a TemplateError.
    static std::shared_ptr<Template> FromXml(std::string xml, std::string file = "inline.xml");

    const TemplateNode& Root() const { return *_root; }
    std::string Name() const;

    /// Builds the objects, with their authored local values, and creates their components. An object that names no
    /// layer takes its parent's. Null after a fault, which is logged.
    Ref<Object> Instantiate(Ref<Object> parent = nullptr) const;
    /// Builds the root's children as root objects; for scenes.
    void InstantiateChildren() const;

private:
    static void Build(Object& object, const TemplateNode& node);
    static void BuildChildren(Object& object, const TemplateNode& node);
    void ReportUnreadOnce() const;

    std::shared_ptr<const TemplateNode> _root;
    mutable bool _isChecked = false;
};

/// Loads and instantiates a template; a missing one is logged as an error and gives null.
Ref<Object> Instantiate(std::string_view path, Ref<Object> parent = nullptr);

}  // namespace veltrune
