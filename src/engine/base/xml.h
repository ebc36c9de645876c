#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veltrune {

/// An element of an XML document that came from outside the game.
struct XmlElement {
    /// The root of a document. Throws FormatError when that is not well-formed, or nested beyond reason.
    static XmlElement Parse(std::string_view document);

    /// In document order.
    std::vector<const XmlElement*> Descendants() const;
    /// The empty text for an attribute that is absent.
    std::string Attribute(std::string_view attribute) const;

    std::string name;
    std::map<std::string, std::string, std::less<>> attributes;
    /// The character data up to the first child element, comment or processing instruction.
    std::string text;
    std::vector<XmlElement> children;
};

}  // namespace veltrune
