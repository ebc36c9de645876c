#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/template_library.h"
#include "engine/scene/template_node.h"

namespace veltrune {

/// Works styles, presets, includes and overrides into plain nodes. Not for game code.
class TemplateExpander {
public:
    /// `path` names the root if it does not name itself. Throws a TemplateError.
    static std::shared_ptr<TemplateNode> Expand(const TemplateSource& source, std::string_view path);

private:
    using Node = std::shared_ptr<TemplateNode>;
    using Nodes = std::vector<Node>;
    using Attribute = TemplateNode::Attribute;

    /// The preset or included template whose body is being expanded.
    struct Call {
        const Call* outer = nullptr;
        const TemplateSource* definition = nullptr;
        /// The children written at the place of use, for `<slot/>`.
        const Nodes* content = nullptr;
        mutable bool isContentPlaced = false;
    };

    static Nodes ExpandElement(const TemplateSource& element, const Call& call);
    static Nodes ExpandChildren(const TemplateSource& element, const Call& call);
    static Nodes ExpandCall(const TemplateSource& element, const TemplateSource& definition, const Call& call);
    static Nodes ExpandSlot(const TemplateSource& slot, const Call& call);
    static Node ExpandStyled(const TemplateSource& element, std::string_view tag, bool withDefaults, const Call& call);
    static void ApplyOverrides(TemplateNode& node, const TemplateSource& element, const Call& call);

    static void Merge(TemplateNode& base, const TemplateNode& changes);
    static void MergeChildren(TemplateNode& base, const Nodes& changes);
    static void SetAttribute(TemplateNode& node, const Attribute& attribute);
    static std::string_view NameOf(const TemplateNode& node);
    static Node Copy(const TemplateNode& node);
};

}  // namespace veltrune
