/*
 * Turns XML into trees of nodes, and those into live objects. Find and FromXml both go through
 * TemplateExpander::Expand, one with a library entry and the other with given text, and wrap the
 * root it returns in a Template. Build then works down the nodes recursively: placement, the
 * element's builder, components, views and at last child objects. Child nodes used on the way are
 * marked as read before ReportUnreadOnce looks at the tree. The library behind Find is shared and
 * is cleared at kShutDown.
 */
#include "engine/scene/template.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/guard.h"
#include "engine/resources/resources.h"
#include "engine/runtime/systems.h"
#include "engine/scene/camera.h"
#include "engine/scene/template_expander.h"
#include "engine/scene/template_library.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

void ReadPlacement(Object& object, const TemplateNode& node) {
    Vec3 position = node.Get("position", Vec3(0));
    // Single coordinates override the vector: position="10 20 0" with y="5" gives (10, 5, 0).
    node.Read("x", position.x);
    node.Read("y", position.y);
    node.Read("z", position.z);
    object.SetLocalPosition(position);
    object.SetLocalScale(node.Get("scale", Vec3(1)));
    if (std::vector<float> angles; node.Read("rotation", angles)) {
        // A single angle turns in the plane of the screen.
        object.SetLocalEulerAngles(angles.size() == 1 ? Vec3(0, 0, angles[0]) : node.Get<Vec3>("rotation"));
    }
    // Without the attribute the object keeps the layer it already has.
    if (Layer layer; node.ReadEnum("layer", layer, kLayerNames)) object.SetLayer(layer);
    object.SetTag(node.Get("tag", ""));
    object.SetActive(node.Get("active", true));
}

void AddViews(Object& object, const TemplateNode& node) {
    for (const std::string& view : node.Get("view", std::vector<std::string>())) {
        const TemplateRegistry::ComponentFactory factory = TemplateRegistry::FindComponent(view);
        // Fail must not return here, as the null factory would be called next.
        if (!factory)
            node.Fail(fmt::format("there is no component \"{0}\"; is VELTRUNE_COMPONENT({0}) missing?", view));
        object.Attach(factory(), &node);
    }
}

std::shared_ptr<Template> DecodeTemplate(const ResourceFile& file) {
    return Template::FromXml(file.bytes, file.path + ".xml");
}

VELTRUNE_RESOURCE(Template, ".xml", DecodeTemplate, Template::Find);
VELTRUNE_SYSTEM(Phase::kShutDown, [] { TemplateLibrary::Get().Clear(); });

}  // namespace

Template::Template(std::shared_ptr<const TemplateNode> root) : _root(std::move(root)) {}

void Template::AddFolder(const std::filesystem::path& folder) { TemplateLibrary::Get().AddFolder(folder); }

void Template::AddSource(std::string file, std::string xml) { TemplateLibrary::Get().AddSource(std::move(file), xml); }

std::shared_ptr<Template> Template::Find(std::string_view path) {
    const TemplateLibrary::Entry* entry = TemplateLibrary::Get().FindTemplate(path);
    if (!entry) return nullptr;
    // Stays null if the expansion fails, so callers see the same result as for an unknown path.
    std::shared_ptr<Template> found;
    RunGuarded("Reading " + entry->path,
               [&] { found = std::make_shared<Template>(TemplateExpander::Expand(entry->source, entry->path)); });
    return found;
}

std::vector<std::string> Template::Paths() { return TemplateLibrary::Get().Paths(); }

std::shared_ptr<Template> Template::FromXml(std::string xml, std::string file) {
    const TemplateFile parsed(file, xml, 0);
    // The source points into `parsed`, which therefore has to live until Expand is done.
    const TemplateSource root{&parsed, parsed.document.document_element()};
    // Takes off the extension that DecodeTemplate put on: "Scenes/Title.xml" becomes
    // "Scenes/Title". A name without a dot stays whole, since substr then runs to the end.
    return std::make_shared<Template>(TemplateExpander::Expand(root, file.substr(0, file.rfind('.'))));
}

std::string Template::Name() const { return _root->Get("name", ""); }

Ref<Object> Template::Instantiate(Ref<Object> parent) const {
    Ref<Object> instance;
    RunGuarded("Instantiating " + Name(), [&] {
        instance = Object::Assemble(Name(), parent, [this](Object& object) { Build(object, *_root); });
        ReportUnreadOnce();
    });
    return instance;
}

void Template::InstantiateChildren() const {
    std::vector<Ref<Object>> roots;
    for (const TemplateNode* node : _root->Children()) {
        // Assembly stays open until the loop below, so every root that could be built stands
        // complete before the first one is finished.
        const Ref<Object> root = Object::BeginAssembly(node->Get("name", node->Tag()), nullptr);
        if (RunGuarded("Instantiating " + Name(), [&] { Build(*root, *node); })) {
            roots.push_back(root);
        } else {
            // Only the root that failed is dropped; the others still come into the scene.
            root->Destroy();
        }
    }
    // A scene's manager may ask for the cameras while it is created, wherever they stand in the file.
    std::ranges::stable_partition(roots,
                                  [](Object* root) { return root->GetComponentInChildren<Camera>() != nullptr; });
    for (Object* root : roots) root->FinishAssembly();
    ReportUnreadOnce();
}

// Components are attached before any child object is created. A child node is tried both as a
// component here and as an element in BuildChildren, and one that is neither stays unmarked.
void Template::Build(Object& object, const TemplateNode& node) {
    const TemplateRegistry::ElementBuilder builder = TemplateRegistry::FindElement(node.Tag());
    if (!builder) node.Fail("is no element or preset known here");
    ReadPlacement(object, node);
    builder(object, node);
    for (const auto& child : node._children) {
        const TemplateRegistry::ComponentFactory factory = TemplateRegistry::FindComponent(child->Tag());
        if (!factory) continue;
        child->_isRead = true;
        Component& component = object.Attach(factory(), child.get());
        // `enabled` belongs to the node rather than to a component's own Read, so it works for
        // each component written as a child element.
        if (bool enabled; child->Read("enabled", enabled)) component.SetEnabled(enabled);
    }
    AddViews(object, node);
    BuildChildren(object, node);
}

void Template::BuildChildren(Object& object, const TemplateNode& node) {
    for (const auto& child : node._children) {
        if (!TemplateRegistry::FindElement(child->Tag())) continue;
        child->_isRead = true;
        // The object is named after its "name" attribute, or else its tag, and Build recurses into
        // the grandchildren from here.
        Build(*Object::Create(child->Get("name", child->Tag()), object), *child);
    }
}

void Template::ReportUnreadOnce() const {
    // The flag is set before the report, so a template instantiated many times reports its unread
    // parts once.
    if (!std::exchange(_isChecked, true)) _root->ReportUnread();
}

Ref<Object> Instantiate(std::string_view path, Ref<Object> parent) {
    const std::shared_ptr<Template> found = Resources::Require<Template>(path);
    // A template that could not be had gives a null object, which callers have to expect.
    return found ? found->Instantiate(parent) : nullptr;
}

}  // namespace veltrune
