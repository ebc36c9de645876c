/*
 * Gives readers typed access to an expanded node and keeps track of what they asked for. FindValue
 * and Children mark attributes and child nodes as read, and ReportUnread later logs what nobody
 * wanted, so it has to run after all readers are done. The Parse overloads turn an attribute's
 * text into a value and throw a TemplateError, with the node's place in the XML, when the text
 * does not fit.
 */
#include "engine/scene/template_node.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/template_text.h"

namespace veltrune {
namespace {

[[noreturn]] void FailValue(const TemplateNode& node, std::string_view name, std::string_view text,
                            std::string_view wanted) {
    node.Fail(fmt::format("{}=\"{}\" is not {}", name, text, wanted));
}

template <class T>
T ParseNumber(const TemplateNode& node, std::string_view name, std::string_view text) {
    // The type decides what is accepted: a fraction such as "1.5" suits a float attribute, but is
    // no whole number.
    const std::optional<T> number = TryParse<T>(text);
    if (!number) FailValue(node, name, text, std::is_integral_v<T> ? "a whole number" : "a number");
    return *number;
}

template <class T>
std::vector<T> ParseNumbers(const TemplateNode& node, std::string_view name, std::string_view text) {
    std::vector<T> numbers;
    for (const std::string& word : SplitWords(text)) numbers.push_back(ParseNumber<T>(node, name, word));
    return numbers;
}

}  // namespace

const std::string* TemplateNode::FindValue(std::string_view name) const {
    const auto attribute = std::ranges::find(_attributes, name, &Attribute::name);
    if (attribute == _attributes.end()) return nullptr;
    // The mark is set by the lookup alone, whether or not the caller goes on to use the value. The
    // pointer returned below refers into this node and must not outlive it.
    attribute->isRead = true;
    return &attribute->value;
}

int TemplateNode::IndexOf(std::string_view attribute, std::string_view word, Names names) const {
    // The position in the list is the result, so its order must match the caller's numbering: with
    // "left", "center", "right", the word "center" gives 1.
    const auto found = std::ranges::find(names, word);
    if (found == names.end()) FailValue(*this, attribute, word, fmt::format("one of: {}", fmt::join(names, ", ")));
    return static_cast<int>(found - names.begin());
}

std::vector<const TemplateNode*> TemplateNode::Children() const { return Children(""); }

std::vector<const TemplateNode*> TemplateNode::Children(std::string_view tag) const {
    std::vector<const TemplateNode*> found;
    for (const auto& child : _children) {
        if (!tag.empty() && child->_tag != tag) continue;
        // Only children that pass the tag filter are marked, so asking for one tag leaves the
        // others to be reported. An empty tag marks them all.
        child->_isRead = true;
        found.push_back(child.get());
    }
    return found;
}

const TemplateNode* TemplateNode::Child(std::string_view tag) const {
    // Marks every child of the tag as read, though only the first is returned.
    const std::vector<const TemplateNode*> found = Children(tag);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::string> TemplateNode::AttributeNames() const {
    std::vector<std::string> names;
    // Listing the names does not count as reading, so a caller must still fetch each value through
    // FindValue.
    for (const Attribute& attribute : _attributes) names.push_back(attribute.name);
    return names;
}

void TemplateNode::Fail(std::string_view reason) const {
    throw TemplateError(fmt::format("{}: <{}>: {}", _where, _tag, reason));
}

void TemplateNode::FailMissing(std::string_view name) const { Fail(fmt::format("needs the attribute \"{}\"", name)); }

void TemplateNode::ReportUnread() const {
    for (const Attribute& attribute : _attributes) {
        if (!attribute.isRead) Log::Error("{}: <{}> has no use for the attribute \"{}\"", _where, _tag, attribute.name);
    }
    for (const auto& child : _children) {
        if (child->_isRead) {
            child->ReportUnread();
        } else {
            // An unread child is logged once and not entered, as nobody could have read anything
            // below it either.
            Log::Error("{}: <{}> is no element, component or preset known here", child->_where, child->_tag);
        }
    }
}

void TemplateNode::Parse(std::string_view, const std::string& text, std::string& value) const { value = text; }

void TemplateNode::Parse(std::string_view name, const std::string& text, bool& value) const {
    value = text == "true" || text == "1";
    // Only these four spellings pass, in lower case; anything else fails instead of counting as
    // false.
    if (!value && text != "false" && text != "0") FailValue(*this, name, text, "true or false");
}

void TemplateNode::Parse(std::string_view name, const std::string& text, int& value) const {
    value = ParseNumber<int>(*this, name, text);
}

void TemplateNode::Parse(std::string_view name, const std::string& text, std::uint32_t& value) const {
    value = ParseNumber<std::uint32_t>(*this, name, text);
}

void TemplateNode::Parse(std::string_view name, const std::string& text, float& value) const {
    value = ParseNumber<float>(*this, name, text);
}

void TemplateNode::Parse(std::string_view name, const std::string& text, Vec2& value) const {
    const std::vector<float> numbers = ParseNumbers<float>(*this, name, text);
    if (numbers.empty() || numbers.size() > 2) FailValue(*this, name, text, "one or two numbers");
    // With a single number, front and back are the same element, so "3" gives (3, 3) and "3 4"
    // gives (3, 4).
    value = {numbers.front(), numbers.back()};
}

void TemplateNode::Parse(std::string_view name, const std::string& text, Vec3& value) const {
    const std::vector<float> numbers = ParseNumbers<float>(*this, name, text);
    switch (numbers.size()) {
        case 1: value = Vec3(numbers[0]); break;
        // Two numbers leave z as the caller had it, so the value passed in must already be set.
        // One number fills all three axes.
        case 2: value = {numbers[0], numbers[1], value.z}; break;
        case 3: value = {numbers[0], numbers[1], numbers[2]}; break;
        default: FailValue(*this, name, text, "one to three numbers");
    }
}

void TemplateNode::Parse(std::string_view name, const std::string& text, Color& value) const {
    std::string digits;
    for (const char digit : std::string_view(text).substr(text.starts_with('#') ? 1 : 0)) {
        // In "#rgb" and "#rgba" each digit stands for two.
        digits.append(text.size() <= 5 ? 2 : 1, digit);
    }
    if (digits.size() == 6) digits += "ff";
    std::uint32_t rgba = 0;
    const char* end = digits.data() + digits.size();
    // Eight hexadecimal digits fill 32 bits exactly and cannot overflow. Parsing that stops before
    // the end reveals a character that is no such digit.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end) {
        FailValue(*this, name, text, "a colour (#rrggbb or #rrggbbaa)");
    }
    // The lowest byte is alpha and the rest the colour: "ff880080" splits into ff8800 and 128 /
    // 255, about 0.5.
    value = Color::Hex(rgba >> 8).WithAlpha((rgba & 0xff) / 255.0f);
}

void TemplateNode::Parse(std::string_view name, const std::string& text, std::vector<float>& value) const {
    value = ParseNumbers<float>(*this, name, text);
}

void TemplateNode::Parse(std::string_view name, const std::string& text, std::vector<int>& value) const {
    value = ParseNumbers<int>(*this, name, text);
}

void TemplateNode::Parse(std::string_view, const std::string& text, std::vector<std::string>& value) const {
    value = SplitWords(text);
}

}  // namespace veltrune
