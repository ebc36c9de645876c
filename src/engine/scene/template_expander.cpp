/*
 * Turns an authored element into plain nodes with styles, presets, includes, slots and overrides
 * worked in. ExpandElement picks the way: a preset or include goes through ExpandCall, and other
 * elements become a node through ExpandStyled. On both ways children are merged before overrides
 * are applied, so that an override can reach whatever was put in earlier. Call records on the
 * stack form a chain of the definitions being expanded; it stops recursion and carries the content
 * of the place of use to its slot. Merging changes nodes in place, and a fault ends the whole
 * expansion with a TemplateError.
 */
#include "engine/scene/template_expander.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "engine/base/text.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

// A circle of styles shows only by running past this depth, so a chain that is merely longer than
// this is refused as well.
constexpr int kMaxStyleDepth = 16;

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> choices) {
    return std::ranges::find(choices, word) != choices.end();
}

/// Whether an attribute speaks to the expander rather than to whoever reads the node.
bool IsDirective(std::string_view tag, std::string_view attribute) {
    // The first three are directives on every element, the others only on their own tag. So the
    // name of an object stays a plain attribute, while the name of a style never reaches the node
    // that uses it.
    return IsOneOf(attribute, {"style", "if", "unless"}) || (tag == "style" && IsOneOf(attribute, {"name", "for"})) ||
           (tag == "include" && attribute == "template") || (tag == "override" && attribute == "path");
}

/// The styles that `user` names, each after those that it builds on.
void CollectStyles(const TemplateSource& user, std::string_view tag, std::vector<TemplateSource>& styles,
                   int depth = 0) {
    if (depth > kMaxStyleDepth) user.Fail("styles build on each other in a circle");
    const TemplateLibrary& library = TemplateLibrary::Get();
    for (const std::string& name : SplitWords(user.Attribute("style"))) {
        // A style that fits the tag is preferred; the empty tag then accepts one written for
        // another element. The search skips the user itself, so a style may build on a farther one
        // of its own name.
        const TemplateSource* style = library.FindStyle(name, tag, user);
        if (!style) style = library.FindStyle(name, "", user);
        if (!style) user.Fail(fmt::format("there is no style \"{}\"", name));
        // Going down before pushing puts bases first. If an element names b and b names a, the
        // list becomes a, b, and b wins where both set the same attribute.
        CollectStyles(*style, tag, styles, depth + 1);
        styles.push_back(*style);
    }
}

const TemplateSource& FindIncluded(const TemplateSource& include) {
    const TemplateLibrary& library = TemplateLibrary::Get();
    const std::string path = include.Attribute("template");
    // The folder of the including file comes first. From a file in "Prefabs/UI/", "Button" means
    // "Prefabs/UI/Button" if that exists, and only then the full path "Button".
    const TemplateLibrary::Entry* entry = library.FindTemplate(include.file->folder + path);
    if (!entry) entry = library.FindTemplate(path);
    if (!entry) include.Fail(fmt::format("there is no template \"{}\"", path));
    return entry->source;
}

/// Adds the defaults of a preset's or template's parameters, and gives their names.
std::vector<std::string> DeclareParameters(TemplateSource& definition) {
    std::vector<std::string> names;
    const bool isPreset = definition.Tag() == "preset";
    for (const pugi::xml_attribute parameter :
         (isPreset ? definition.xml : definition.xml.child("param")).attributes()) {
        const std::string name = parameter.name();
        if (isPreset && name == "name") continue;
        // A value set at the place of use stays. Defaults are resolved in the order written, so a
        // later one can refer to an earlier one.
        if (!definition.parameters.Has(name)) definition.parameters.Set(name, definition.Resolve(parameter.value()));
        // Names with a value from the place of use are listed too, because ExpandCall keeps every
        // declared name away from the root.
        names.push_back(name);
    }
    return names;
}

}  // namespace

std::shared_ptr<TemplateNode> TemplateExpander::Expand(const TemplateSource& source, std::string_view path) {
    TemplateSource root = source;
    DeclareParameters(root);
    const Nodes nodes = ExpandElement(root, {.definition = &source});
    if (nodes.size() != 1) source.Fail("a template must have one root");
    // A name counts only if the template's own root element wrote it. One that came from a
    // preset's body or a style gives way to the path, and "Prefabs/Test" yields "Test".
    const std::string_view name = NameOf(*nodes[0]).empty() || !source.xml.attribute("name") ? path : NameOf(*nodes[0]);
    SetAttribute(*nodes[0], {"name", std::string(name.substr(name.rfind('/') + 1)), true});
    return nodes[0];
}

TemplateExpander::Nodes TemplateExpander::ExpandElement(const TemplateSource& element, const Call& call) {
    const std::string_view tag = element.Tag();
    // These make no node of their own: DeclareParameters reads the one, ApplyOverrides the other,
    // each from the parent element.
    if (IsOneOf(tag, {"param", "override"})) return {};
    if (IsOneOf(tag, {"style", "preset"})) element.Fail("belongs directly under <templates>");
    if (tag == "slot") return ExpandSlot(element, call);

    const TemplateSource* definition =
        tag == "include" ? &FindIncluded(element) : TemplateLibrary::Get().FindPreset(tag, element);
    bool isCircular = false;
    // Walks outwards through all definitions under expansion, so a detour counts too: if preset a
    // uses b and b uses a, the inner a is the built-in element.
    for (const Call* outer = &call; outer; outer = outer->outer) isCircular |= outer->definition == definition;
    if (isCircular && tag == "include") element.Fail("a template includes itself");
    // Inside its own body, a preset's name means the built-in element of that name.
    if (definition && !isCircular) return ExpandCall(element, *definition, call);

    // Children of the styles are already in the node here, so the element's own children can merge
    // into them by name, and its overrides can reach both.
    const Node node = ExpandStyled(element, tag, true, call);
    MergeChildren(*node, ExpandChildren(element, call));
    ApplyOverrides(*node, element, call);
    return {node};
}

TemplateExpander::Nodes TemplateExpander::ExpandChildren(const TemplateSource& element, const Call& call) {
    Nodes nodes;
    for (const TemplateSource& child : element.Children())
        std::ranges::move(ExpandElement(child, call), std::back_inserter(nodes));
    return nodes;
}

TemplateExpander::Nodes TemplateExpander::ExpandCall(const TemplateSource& element, const TemplateSource& definition,
                                                     const Call& call) {
    // No defaults are taken here, since the elements in the body get theirs when they are expanded
    // themselves.
    const Node use = ExpandStyled(element, element.Tag(), false, call);
    // Expanded with the outer call, not the inner one. A preset nested in its own content is
    // therefore no recursion and expands in full.
    const Nodes content = ExpandChildren(element, call);

    TemplateSource body = definition;
    // Every attribute is offered to the body, declared or not. They must be set before
    // DeclareParameters, which fills in only what is absent.
    for (const Attribute& attribute : use->_attributes) body.parameters.Set(attribute.name, attribute.value);
    const std::vector<std::string> declared = DeclareParameters(body);
    const Call inner{&call, &definition, &content};
    const bool isPreset = definition.Tag() == "preset";
    const Nodes roots = isPreset ? ExpandChildren(body, inner) : ExpandElement(body, inner);

    // What is not a parameter goes to the root.
    std::erase_if(use->_attributes, [&](const Attribute& a) { return std::ranges::count(declared, a.name) > 0; });
    // An undeclared attribute that the body used as a parameter has served its purpose, so it must
    // not be reported as unread if the root ignores it.
    for (const Attribute& attribute : use->_attributes) attribute.isRead |= body.parameters.IsUsed(attribute.name);
    for (const Node& root : roots) {
        if (!isPreset) {
            const std::string path = element.Attribute("template");
            // Replaces the name that the template gave its root, but runs before the merge, so a
            // name written on the include still wins.
            SetAttribute(*root, {"name", path.substr(path.rfind('/') + 1), true});
        }
        Merge(*root, *use);
        // Without a slot in the body, the content goes straight below the root.
        if (!inner.isContentPlaced) MergeChildren(*root, content);
        ApplyOverrides(*root, element, call);
        root->_where = use->_where;
    }
    return roots;
}

TemplateExpander::Nodes TemplateExpander::ExpandSlot(const TemplateSource& slot, const Call& call) {
    // Set even when the slot falls back to its own children, so that ExpandCall knows a slot was
    // there.
    call.isContentPlaced = true;
    if (!call.content || call.content->empty()) return ExpandChildren(slot, call);
    Nodes copies;
    // A body may hold several slots, or one in a repeat, and later merges change nodes in place;
    // sharing them would let a change in one spot show in another.
    for (const Node& node : *call.content) copies.push_back(Copy(*node));
    return copies;
}

TemplateExpander::Node TemplateExpander::ExpandStyled(const TemplateSource& element, std::string_view tag,
                                                      bool withDefaults, const Call& call) {
    std::vector<TemplateSource> layers;
    if (const TemplateSource* defaults = withDefaults ? TemplateLibrary::Get().FindStyle("", tag, element) : nullptr) {
        CollectStyles(*defaults, tag, layers);
        layers.push_back(*defaults);
    }
    // Layers below this index are the defaults for the tag and their bases. Their attributes are
    // marked, so that SetAttribute never lets them replace an explicit value.
    const std::size_t defaultCount = layers.size();
    CollectStyles(element, tag, layers);

    const Node node = std::make_shared<TemplateNode>();
    node->_tag = tag;
    node->_where = element.Where();
    node->_text = element.Resolve(Trim(element.xml.child_value()));
    const auto addAttributes = [&](const TemplateSource& source, bool isStyle, bool isDefault) {
        TemplateNode layer;
        for (const pugi::xml_attribute attribute : source.xml.attributes()) {
            if (IsDirective(source.Tag(), attribute.name())) continue;
            layer._attributes.push_back({attribute.name(), source.Resolve(attribute.value()), isStyle, isDefault});
        }
        // Merging layer by layer, instead of appending, lets a "position" in a later layer clear
        // an "x" or "y" from an earlier one.
        Merge(*node, layer);
    };
    for (std::size_t i = 0; i < layers.size(); ++i) addAttributes(layers[i], true, i < defaultCount);
    addAttributes(element, false, false);

    // A style's children see the element's attributes as parameters.
    for (TemplateSource& style : layers) {
        if (!style.xml.first_child()) continue;
        // Compares the XML nodes and not the addresses, because each ExpandStyled works on its own
        // copies of the styles.
        for (const Call* outer = &call; outer; outer = outer->outer) {
            if (outer->definition && outer->definition->xml == style.xml)
                style.Fail("is used by one of its own children");
        }
        // Must wait until all layers and the element are merged, so that the style's children see
        // the final values.
        for (const Attribute& attribute : node->_attributes) style.parameters.Set(attribute.name, attribute.value);
        const Call inner{&call, &style};
        MergeChildren(*node, ExpandChildren(style, inner));
        ApplyOverrides(*node, style, inner);
        for (const Attribute& attribute : node->_attributes)
            attribute.isRead |= style.parameters.IsUsed(attribute.name);
    }
    return node;
}

void TemplateExpander::ApplyOverrides(TemplateNode& node, const TemplateSource& element, const Call& call) {
    for (const TemplateSource& change : element.Children()) {
        if (change.Tag() != "override") continue;
        const std::string path = change.Attribute("path");
        TemplateNode* parent = nullptr;
        TemplateNode* target = &node;
        for (const std::string& name : Split(path, '/')) {
            // Components and data have no name, and go by their tag.
            const auto child = std::ranges::find_if(target->_children, [&](const Node& candidate) {
                return name == (NameOf(*candidate).empty() ? candidate->_tag : NameOf(*candidate));
            });
            if (child == target->_children.end()) change.Fail(fmt::format("there is no \"{}\"", path));
            // The parent stays one step behind the target, as removal has to erase the target from
            // its parent's list.
            parent = std::exchange(target, child->get());
        }
        if (Contains(change.Attribute("remove"), "true")) {
            std::erase_if(parent->_children, [target](const Node& child) { return child.get() == target; });
            continue;
        }
        // Expanded under the target's tag, so that styles made for that element are found. The
        // target already has its defaults.
        const Node changes = ExpandStyled(change, target->_tag, false, call);
        std::erase_if(changes->_attributes, [](const Attribute& attribute) { return attribute.name == "remove"; });
        Merge(*target, *changes);
        MergeChildren(*target, ExpandChildren(change, call));
        // Paths of nested overrides start at this target, and can name children added just above.
        ApplyOverrides(*target, change, call);
        target->_where = changes->_where;
    }
}

void TemplateExpander::Merge(TemplateNode& base, const TemplateNode& changes) {
    // A new position stands for both axes: with x="5" in the base and position="1 2" in the
    // changes, the old x would otherwise survive beside it.
    if (std::ranges::count(changes._attributes, "position", &Attribute::name) > 0) {
        std::erase_if(base._attributes, [](const Attribute& attribute) { return IsOneOf(attribute.name, {"x", "y"}); });
    }
    for (const Attribute& attribute : changes._attributes) SetAttribute(base, attribute);
    if (!changes._text.empty()) base._text = changes._text;
    MergeChildren(base, changes._children);
}

void TemplateExpander::MergeChildren(TemplateNode& base, const Nodes& changes) {
    // Only what was there before can be merged into: siblings may well share a name.
    const Nodes inherited = base._children;
    for (const Node& change : changes) {
        // Named objects match by name whatever their tag, components by tag and name. Unnamed
        // objects and other data match nothing and are appended.
        const bool isObject = TemplateRegistry::FindElement(change->_tag) && !NameOf(*change).empty();
        const bool isComponent = TemplateRegistry::FindComponent(change->_tag);
        const auto same = std::ranges::find_if(inherited, [&](const Node& child) {
            if (NameOf(*child) != NameOf(*change)) return false;
            return isObject ? TemplateRegistry::FindElement(child->_tag) != nullptr
                            : isComponent && child->_tag == change->_tag;
        });
        if (same == inherited.end()) {
            base._children.push_back(change);
        } else if (change->_tag == (*same)->_tag || change->_tag == "object") {
            // The tag "object" merges into an element of any tag, which keeps its own tag. Another
            // differing tag replaces the inherited child at the same place in the order.
            Merge(**same, *change);
            (*same)->_where = change->_where;
        } else {
            std::ranges::replace(base._children, *same, change);
        }
    }
}

void TemplateExpander::SetAttribute(TemplateNode& node, const Attribute& attribute) {
    // An existing attribute is overwritten where it stands, so the order of first appearance is
    // kept. If the base has an explicit size of 20 and a child merged into it brings a default of
    // 12, 20 remains.
    const auto existing = std::ranges::find(node._attributes, attribute.name, &Attribute::name);
    if (existing == node._attributes.end()) {
        node._attributes.push_back(attribute);
    } else if (!attribute.isDefault || existing->isDefault) {
        *existing = attribute;
    }
}

std::string_view TemplateExpander::NameOf(const TemplateNode& node) {
    const auto name = std::ranges::find(node._attributes, "name", &Attribute::name);
    return name == node._attributes.end() ? std::string_view() : name->value;
}

TemplateExpander::Node TemplateExpander::Copy(const TemplateNode& node) {
    const Node copy = std::make_shared<TemplateNode>(node);
    // Copying a node copies only the pointers to its children, so each must be replaced by a copy
    // of its own.
    for (Node& child : copy->_children) child = Copy(*child);
    return copy;
}

}  // namespace veltrune
