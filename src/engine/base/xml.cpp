/*
 * Parses XML with pugixml and copies the document into plain XmlElement values, so the result does
 * not depend on the parser's tree, which dies when Parse returns. Convert copies one element and
 * recurses into its children.
 */
#include "engine/base/xml.h"

#include <pugixml.hpp>

#include "engine/base/text.h"

namespace veltrune {
namespace {

// Convert recurses once per level, so this bounds the stack that a document can use. The root is
// depth 0: 201 nested elements pass and the 202nd throws.
constexpr int kMaxDepth = 200;

XmlElement Convert(const pugi::xml_node& node, int depth) {
    if (depth > kMaxDepth) throw FormatError("the XML is nested too deeply");
    XmlElement element;
    element.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        element.attributes.emplace(attribute.name(), attribute.value());
    }
    // For `<a>x<b/>y</a>` the text is "x": the element b ends the leading run, and "y" is dropped.
    bool isLeadingText = true;
    for (const pugi::xml_node& child : node.children()) {
        isLeadingText = isLeadingText && (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata);
        if (isLeadingText) element.text += child.value();
        if (child.type() == pugi::node_element) element.children.push_back(Convert(child, depth + 1));
    }
    return element;
}

void Collect(const XmlElement& parent, std::vector<const XmlElement*>& found) {
    for (const XmlElement& child : parent.children) {
        found.push_back(&child);
        Collect(child, found);
    }
}

}  // namespace

XmlElement XmlElement::Parse(std::string_view document) {
    // Comments and processing instructions are kept as nodes so that Convert sees them end the
    // leading text. Without them `x<!--c-->y` would read as "xy".
    constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_document parsed;
    const pugi::xml_parse_result result = parsed.load_buffer(document.data(), document.size(), kOptions);
    if (!result) throw FormatError(result.description());
    return Convert(parsed.document_element(), 0);
}

std::vector<const XmlElement*> XmlElement::Descendants() const {
    std::vector<const XmlElement*> found;
    Collect(*this, found);
    return found;
}

std::string XmlElement::Attribute(std::string_view attribute) const {
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? "" : found->second;
}

}  // namespace veltrune
