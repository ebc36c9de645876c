#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace veltrune {

/// A fault in authored content, as "file:line: reason".
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An XML element after styles, presets, includes, repeats and parameters have been worked in.
///
/// Values can be `std::string`, `bool`, `int`, `std::uint32_t`, `float`, `Vec2` and `Vec3` ("1 2 3" or "1,2,3"; one
/// number fills every axis), `Color` ("#rrggbb" or "#rrggbbaa"), and vectors of `float`, `int` or `std::string`
/// (words). A value that does not parse throws a TemplateError. When a template is first instantiated, an attribute
/// or element that nobody asked for is reported, so a misspelling cannot go unnoticed.
class TemplateNode : public std::enable_shared_from_this<TemplateNode> {
public:
    using Names = std::span<const std::string_view>;

    const std::string& Tag() const { return _tag; }
    /// The text between the tags, trimmed.
    const std::string& Text() const { return _text; }
    bool Has(std::string_view name) const { return FindValue(name) != nullptr; }

    /// Sets `field` if the attribute is there, and tells whether it was.
    template <class T>
    bool Read(std::string_view name, T& field) const {
        const std::string* value = FindValue(name);
        if (value) Parse(name, *value, field);
        return value != nullptr;
    }
    template <class T>
    T Get(std::string_view name, T fallback) const {
        Read(name, fallback);
        return fallback;
    }
    std::string Get(std::string_view name, const char* fallback) const { return Get<std::string>(name, fallback); }
    /// An attribute that must be there.
    template <class T = std::string>
    T Get(std::string_view name) const {
        T value{};
        if (!Read(name, value)) FailMissing(name);
        return value;
    }

    /// `names` spells the enum's values from 0 up: `node.ReadEnum("align", _align, {"left", "center", "right"})`.
    template <class E>
    bool ReadEnum(std::string_view name, E& field, Names names) const {
        const std::string* value = FindValue(name);
        if (value) field = static_cast<E>(IndexOf(name, *value, names));
        return value != nullptr;
    }
    template <class E>
    bool ReadEnum(std::string_view name, E& field, std::initializer_list<std::string_view> names) const {
        return ReadEnum(name, field, Names(names.begin(), names.size()));
    }
    /// The place of `word` in `names`; fails, listing them, when it is not one.
    int IndexOf(std::string_view attribute, std::string_view word, Names names) const;

    /// Child elements that hold data, such as a clip's tracks.
    std::vector<const TemplateNode*> Children() const;
    std::vector<const TemplateNode*> Children(std::string_view tag) const;
    /// The first with that tag, or null.
    const TemplateNode* Child(std::string_view tag) const;
    std::vector<std::string> AttributeNames() const;

    /// "file:line".
    const std::string& Where() const { return _where; }
    [[noreturn]] void Fail(std::string_view reason) const;
    /// Logs an error for each attribute and element of this subtree that has not been asked for.
    void ReportUnread() const;

private:
    friend class Template;
    friend class TemplateExpander;

    struct Attribute {
        std::string name;
        std::string value;
        /// Also set from the start on what a style brought, as a style may serve several kinds of element.
        mutable bool isRead = false;
        /// From a style without a name: any other source of the attribute wins.
        bool isDefault = false;
    };

    const std::string* FindValue(std::string_view name) const;
    [[noreturn]] void FailMissing(std::string_view name) const;
    void Parse(std::string_view name, const std::string& text, std::string& value) const;
    void Parse(std::string_view name, const std::string& text, bool& value) const;
    void Parse(std::string_view name, const std::string& text, int& value) const;
    void Parse(std::string_view name, const std::string& text, std::uint32_t& value) const;
    void Parse(std::string_view name, const std::string& text, float& value) const;
    void Parse(std::string_view name, const std::string& text, Vec2& value) const;
    /// Two numbers leave z as it is.
    void Parse(std::string_view name, const std::string& text, Vec3& value) const;
    void Parse(std::string_view name, const std::string& text, Color& value) const;
    void Parse(std::string_view name, const std::string& text, std::vector<float>& value) const;
    void Parse(std::string_view name, const std::string& text, std::vector<int>& value) const;
    void Parse(std::string_view name, const std::string& text, std::vector<std::string>& value) const;

    std::string _tag;
    std::string _text;
    std::string _where;
    std::vector<Attribute> _attributes;
    std::vector<std::shared_ptr<TemplateNode>> _children;
    mutable bool _isRead = false;
};

}  // namespace veltrune
