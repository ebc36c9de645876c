#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/template_text.h"

namespace veltrune {

/// One parsed XML file.
struct TemplateFile {
    /// Throws a TemplateError for malformed XML.
    TemplateFile(std::string name, std::string_view xml, int origin);

    /// "file:line".
    std::string Where(std::ptrdiff_t offset) const;

    std::string name;
    /// Empty, or ending in "/".
    std::string folder;
    /// Counts the folders and sources as they were added; what came later replaces what came before.
    int origin;
    std::vector<std::size_t> lineStarts;
    pugi::xml_document document;
};

/// An element as it is written, with the parameters that it can see.
struct TemplateSource {
    const TemplateFile* file = nullptr;
    pugi::xml_node xml;
    TemplateParameters parameters = {};

    std::string_view Tag() const { return xml.name(); }
    std::string Where() const { return file->Where(xml.offset_debug()); }
    [[noreturn]] void Fail(std::string_view reason) const;
    /// With the parameters put in.
    std::string Resolve(std::string_view text) const;
    /// Resolved; empty when it is not there.
    std::string Attribute(const char* name) const { return Resolve(xml.attribute(name).value()); }

    /// The child elements that their `if` and `unless` let stand, with each `<repeat>` unrolled.
    std::vector<TemplateSource> Children() const;
};

/// All known templates, styles and presets, unexpanded. Not for game code.
class TemplateLibrary {
public:
    struct Entry {
        std::string path;
        TemplateSource source;
    };

    static TemplateLibrary& Get();

    void AddFolder(const std::filesystem::path& folder);
    void AddSource(std::string name, std::string_view xml);
    void Clear() { *this = {}; }

    const Entry* FindTemplate(std::string_view path) const;
    std::vector<std::string> Paths() const;
    /// The nearest one that `user` can see; for a style, among those for `tag` or for any element. An empty name
    /// finds the defaults for `tag`, and an empty tag accepts every style.
    const TemplateSource* FindStyle(std::string_view name, std::string_view tag, const TemplateSource& user) const;
    const TemplateSource* FindPreset(std::string_view name, const TemplateSource& user) const;

private:
    using Definitions = std::multimap<std::string, TemplateSource, std::less<>>;

    static const TemplateSource* FindNearest(const Definitions& definitions, std::string_view name,
                                             std::string_view tag, const TemplateSource& user);
    void AddFile(std::string name, std::string_view xml);
    void AddCollection(const TemplateSource& root);
    void AddTemplate(std::string path, const TemplateSource& source);

    std::vector<std::unique_ptr<TemplateFile>> _files;
    /// By path in lower case.
    std::map<std::string, Entry> _templates;
    Definitions _styles;
    Definitions _presets;
    int _origin = 0;
};

}  // namespace veltrune
