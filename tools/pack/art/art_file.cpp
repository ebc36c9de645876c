/*
 * Expands an SVG sheet with templates, presets, loops and slots into one self-contained SVG for
 * each picture. ArtFile indexes the ids of a file once; an Expander then walks the sheet's series,
 * rows and pictures, gathering parameters in a Scope that is copied on the way down so that
 * siblings do not affect each other. For each picture it copies the body with the parameters
 * filled in and notes which ids are defined and which are referred to. The definitions still
 * wanted are then pulled in from the sheet or the libraries.
 */
#include "pack/art/art_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace veltrune::pack {
namespace {

using Kind = ArtFile::Kind;

// Bounds the recursion of presets and inserts, so that one which includes itself ends in an error
// and not in a stack overflow.
constexpr int kMaxNesting = 64;
// The limit for a side in pixels, after scaling.
constexpr int kMaxSide = 4096;

// A null node has an empty name, so it matches no tag.
bool Is(pugi::xml_node node, std::string_view tag) { return node.name() == tag; }

// These attributes steer the expansion: they neither become parameters nor reach the output.
bool IsDirective(std::string_view attribute) {
    return attribute == "each" || attribute == "as" || attribute == "if" || attribute == "unless";
}

/// A node together with the file it stands in.
struct Element {
    // Kept beside the node because errors are reported against this file and ids are looked up in
    // it too.
    const ArtFile* file = nullptr;
    pugi::xml_node node;
};

/// What an element is expanded under.
struct Scope {
    Parameters parameters;
    /// The element whose children fill a `<slot/>`, and the scope whose slot those children see in turn.
    Element slot;
    // Points at a Scope further up the call stack, so it is valid only while that expansion runs.
    const Scope* outer = nullptr;
    int nesting = 0;
};

/// Calls `visit` once for each value of the element's `each` that passes its `if` and `unless`.
template <class Visit>
void Repeat(pugi::xml_node node, const Scope& scope, Visit visit) {
    // The tests are substituted with the current loop value, so an `if` may depend on the variable
    // that `each` sets. An absent test passes.
    const auto visitIfWanted = [&](const Scope& current) {
        const auto holds = [&](pugi::xml_attribute test) {
            return IsTrue(Substitute(test.value(), current.parameters));
        };
        if (const auto test = node.attribute("if"); test && !holds(test)) return;
        if (const auto test = node.attribute("unless"); test && holds(test)) return;
        visit(current);
    };
    const pugi::xml_attribute each = node.attribute("each");
    // An element without `each` is visited once at most, and so is a null node, which AddRow()
    // uses for a picture without rows.
    if (!each) return visitIfWanted(scope);
    Scope current = scope;
    for (const std::string& value : EachValues(Substitute(each.value(), scope.parameters))) {
        // The loop variable is called `i` unless `as` names it. The same copy serves for all
        // values, each overwriting the last.
        current.parameters[node.attribute("as").as_string("i")] = value;
        visitIfWanted(current);
    }
}

/// Fixes the values that name other parameters, before an inner `each` or `<insert>` can change what they mean.
void Settle(Parameters& parameters) {
    for (auto& [name, value] : parameters) value = Substitute(value, parameters);
}

// Accepts commas or spaces and repeats the numbers until there are four: "8 4" at scale 2 gives
// 16, 8, 16, 8. Empty text gives four zeros, and three numbers are refused because 4 % 3 is not 0.
std::array<int, 4> ParseBorder(std::string text, double scale) {
    std::ranges::replace(text, ',', ' ');
    const std::vector<std::string> words = Words(text);
    if (words.empty()) return {};
    if (4 % words.size() != 0) throw std::runtime_error("a border is one, two or four numbers");
    std::array<int, 4> border{};
    for (size_t i = 0; i < border.size(); ++i)
        border[i] = static_cast<int>(std::lround(ToNumber(words[i % words.size()]) * scale));
    return border;
}

// Expands one sheet. The libraries are read and never changed, while _defined and _references
// belong to the picture being composed and are cleared for each.
class Expander {
public:
    Expander(const ArtFile& file, std::vector<const ArtFile*> libraries)
        : _file(file), _libraries(std::move(libraries)) {
        // Puts the nearest libraries first, by the number of steps from the sheet's folder to
        // theirs. For a sheet in art/ui, a library in art is one step away (..) and one in art/fx
        // two (../fx). Equally near ones keep the order in which they were loaded.
        std::ranges::stable_sort(_libraries, {}, [&](const ArtFile* library) {
            const fs::path way = library->Path().parent_path().lexically_relative(file.Path().parent_path());
            return way == "." ? 0 : std::distance(way.begin(), way.end());
        });
    }

    std::vector<Picture> Run() {
        const pugi::xml_node root = _file.Root();
        Scope scope;
        _file.At(root, [&] {
            Assign(scope.parameters, {&_file, root});
            // A plain SVG, with no picture or series under its root, is a single picture named
            // after the file.
            if (!root.child("picture") && !root.child("series"))
                return AddPicture(root, _file.Path().stem(), scope, {});
            AddPictures(root, scope);
        });
        // Gives the list away, so Run() is meant to be called once.
        return std::move(_pictures);
    }

private:
    // An id that the output mentions, and the element that mentions it: the lookup starts from
    // there and so does the error message.
    struct Reference {
        std::string id;
        Element from;
    };

    // Looks in the sheet itself, then in the file where the reference stands, then in the
    // libraries from the nearest on. A sheet can thus replace a library's template or definition
    // by using the same id.
    Element Find(Kind kind, const std::string& id, Element from) const {
        for (const ArtFile* file : {&_file, from.file}) {
            if (const auto node = file->Find(kind, id)) return {file, node};
        }
        for (const ArtFile* file : _libraries) {
            if (const auto node = file->Find(kind, id)) return {file, node};
        }
        from.file->Fail(from.node,
                        fmt::format("nothing that fits here has the id '{}' (baking {})", id, _file.Path().string()));
    }

    /// Sets the parameters that an element gives: those of its presets, then its own.
    void Assign(Parameters& parameters, Element element, int nesting = 0) const {
        if (nesting > kMaxNesting) element.file->Fail(element.node, "a preset includes itself");
        if (const auto presets = element.node.attribute("preset")) {
            // The preset's name may use the element's own attributes, as in preset="{tone}"
            // tone="gold", so these are applied to a scratch copy first.
            Parameters known = parameters;
            AssignOwn(known, element.node);
            for (const std::string& id : Words(Substitute(presets.value(), known))) {
                Assign(parameters, Find(Kind::kPreset, id, element), nesting + 1);
            }
        }
        // Comes last so that the element's own values beat its presets; among the presets, a later
        // one beats an earlier one.
        AssignOwn(parameters, element.node);
    }

    static void AssignOwn(Parameters& parameters, pugi::xml_node node) {
        const bool isNamedById = Is(node, "template") || Is(node, "preset");
        for (const pugi::xml_attribute attribute : node.attributes()) {
            const std::string name = attribute.name();
            if (IsDirective(name) || name == "preset" || (isNamedById && name == "id")) continue;
            // A picture's name is its path; `{name}` is left for the rows.
            if (name == "name" && Is(node, "picture")) continue;
            std::string value = attribute.value();
            // An attribute such as width="{width}" would replace the inherited value with a
            // reference to itself, so it is passed over and the inherited value stays.
            const std::string self = '{' + name + '}';
            if (value != self) parameters[name] = std::move(value);
        }
    }

    void AddDefaults(Parameters& parameters, Element pattern) const {
        Parameters defaults;
        Assign(defaults, pattern);
        // merge() adds only the names that are missing, so what the user of a template gives beats
        // the template's own attributes.
        parameters.merge(defaults);
    }

    // Goes through nested series first, each with its own parameters, then crosses the pictures
    // directly under `parent` with the rows beside them: two pictures and three rows give six.
    void AddPictures(pugi::xml_node parent, const Scope& scope) {
        for (const pugi::xml_node series : parent.children("series")) {
            _file.At(series, [&] {
                Repeat(series, scope, [&](Scope inner) {
                    Assign(inner.parameters, {&_file, series});
                    AddPictures(series, inner);
                });
            });
        }
        for (const pugi::xml_node picture : parent.children("picture")) {
            if (!parent.child("row")) AddRow(picture, {}, scope);
            for (const pugi::xml_node row : parent.children("row")) AddRow(picture, row, scope);
        }
    }

    // Expands one picture for one row; `row` is null when the parent has none.
    void AddRow(pugi::xml_node picture, pugi::xml_node row, const Scope& scope) {
        _file.At(row ? row : picture, [&] {
            Repeat(row, scope, [&](Scope withRow) {
                // Applied before the picture's Repeat(), whose `each` and `if` may name values of
                // the row.
                Assign(withRow.parameters, {&_file, row});
                Repeat(picture, withRow, [&](Scope current) {
                    Assign(current.parameters, {&_file, picture});
                    // Applied once more because the picture's attributes may just have overwritten
                    // them: where both set a name, the row wins.
                    Assign(current.parameters, {&_file, row});
                    AddPicture(picture, picture.attribute("name").value(), current, row);
                });
            });
        });
    }

    void AddPicture(pugi::xml_node node, const std::string& name, Scope scope, pugi::xml_node row) {
        Parameters& parameters = scope.parameters;
        // What a `<slot/>` inside the picture's own children sees: the children of the row.
        // Compose() reaches it through a pointer, so it has to live until the end of this method.
        const Scope rowScope{.slot = {&_file, row}};
        Element body{&_file, node};
        scope.slot = rowScope.slot;
        if (const auto id = parameters.find("template"); id != parameters.end()) {
            body = Find(Kind::kTemplate, Substitute(id->second, parameters), body);
            AddDefaults(parameters, body);
            // A picture's children fill the template's slot. An empty picture leaves the slot to
            // the row's children.
            if (node.first_child()) scope.slot = {&_file, node};
            scope.outer = &rowScope;
        }
        // Has to follow AddDefaults(), since a template's defaults may name parameters that the
        // picture sets.
        Settle(parameters);
        Picture picture = Describe(Substitute(name, parameters), parameters);
        picture.svg = Compose(body, scope);
        _pictures.push_back(std::move(picture));
    }

    // Takes the parameters by value because operator[] adds an empty entry for a missing name,
    // which must not leak into the caller's set.
    Picture Describe(const std::string& name, Parameters parameters) const {
        if (name.empty()) throw std::runtime_error("a picture needs a name");
        if (!parameters.contains("width") || !parameters.contains("height"))
            throw std::runtime_error("a picture needs a width and a height");
        Picture picture;
        picture.atlas = parameters["atlas"];
        // A sprite keeps its name as given. A loose picture's is a path from the sheet's folder:
        // in folder ui, "../a" becomes "a", while "../../a" stays "../a" and is refused below.
        picture.name =
            picture.atlas.empty() ? (_file.Folder() / name).lexically_normal().relative_path().string() : name;
        if (picture.name.starts_with("..")) throw std::runtime_error("the name leaves the resource root");
        picture.scale = parameters.contains("scale") ? ToNumber(parameters["scale"]) : 1;
        // Rounds to the nearest pixel: a width of 45 at scale 1.5 is 67.5 and becomes 68. The SVG
        // itself keeps the unscaled width.
        picture.pixelWidth = static_cast<int>(std::lround(ToNumber(parameters["width"]) * picture.scale));
        picture.pixelHeight = static_cast<int>(std::lround(ToNumber(parameters["height"]) * picture.scale));
        const auto [shorter, longer] = std::minmax(picture.pixelWidth, picture.pixelHeight);
        if (shorter < 1 || longer > kMaxSide)
            throw std::runtime_error(fmt::format("a side is 1 to {} pixels", kMaxSide));
        picture.border = ParseBorder(parameters["border"], picture.scale);
        return picture;
    }

    // Builds the SVG text of one picture. Attributes of the root element are set from the weakest
    // source to the strongest: defaults, those of the sheet's root, then explicit parameters.
    std::string Compose(Element body, const Scope& scope) {
        const Parameters& parameters = scope.parameters;
        pugi::xml_document document;
        pugi::xml_node svg = document.append_child("svg");
        const auto set = [&](const char* name, const std::string& value) {
            (svg.attribute(name) ? svg.attribute(name) : svg.append_attribute(name)) = value.c_str();
        };
        set("font-family", "Noto Sans CJK JP");
        set("viewBox", Substitute("0 0 {width} {height}", parameters));
        // When the root is the body its style elements are copied with its children, so they are
        // added separately only in the other case.
        if (body.node == _file.Root()) {
            for (const auto attribute : body.node.attributes())
                set(attribute.name(), Substitute(attribute.value(), parameters));
        } else {
            for (const pugi::xml_node style : _file.Root().children("style")) svg.append_copy(style);
        }
        for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
            if (parameters.contains(name)) set(name, parameters.at(name));
        }
        set("xmlns", "http://www.w3.org/2000/svg");
        set("xmlns:xlink", "http://www.w3.org/1999/xlink");

        // Forgets the ids of the previous picture, which went into another document.
        _defined.clear();
        _references.clear();
        CopyChildren(body, scope, svg);
        // Copying a definition may add references of its own.
        const pugi::xml_node defs = svg.prepend_child("defs");
        // Counts by index because Copy() can append to _references while the loop runs, which
        // would invalidate iterators. The appended entries are handled in the same loop.
        for (size_t i = 0; i < _references.size(); ++i) {
            // A copy, not a reference into the vector, for the same reason.
            const Reference reference = _references[i];
            if (!_defined.contains(reference.id))
                Copy(Find(Kind::kDefinition, reference.id, reference.from), scope, defs);
        }
        std::ostringstream text;
        document.save(text, "", pugi::format_raw);
        return std::move(text).str();
    }

    void CopyChildren(Element parent, const Scope& scope, pugi::xml_node target) {
        for (const pugi::xml_node child : parent.node) Copy({parent.file, child}, scope, target);
    }

    // Copies one node with its parameters filled in, under At() of its own file so that an error
    // points to where the node stands. Templates and presets leave nothing behind here; they take
    // effect when they are named.
    void Copy(Element element, const Scope& scope, pugi::xml_node target) {
        const pugi::xml_node node = element.node;
        if (Is(node, "template") || Is(node, "preset")) return;
        element.file->At(node, [&] {
            if (Is(node, "style")) {
                // Copied as it is: the braces of CSS rules would otherwise be read as parameters.
                target.append_copy(node);
            } else if (node.type() != pugi::node_element) {
                target.append_child(pugi::node_pcdata).set_value(Substitute(node.value(), scope.parameters).c_str());
            } else {
                Repeat(node, scope, [&](const Scope& current) {
                    if (Is(node, "insert"))
                        Insert(element, current, target);
                    else if (Is(node, "slot"))
                        FillSlot(current, target);
                    else
                        CopyElement(element, current, target);
                });
            }
        });
    }

    void CopyElement(Element element, const Scope& scope, pugi::xml_node target) {
        pugi::xml_node copy = target.append_child(element.node.name());
        for (const pugi::xml_attribute attribute : element.node.attributes()) {
            const std::string_view name = attribute.name();
            if (IsDirective(name)) continue;
            const std::string value = Substitute(attribute.value(), scope.parameters);
            copy.append_attribute(attribute.name()) = value.c_str();
            if (name == "id") _defined.insert(value);
            // Matches both href and xlink:href; only local targets, which begin with #, need to be
            // pulled in.
            if (name.ends_with("href") && value.starts_with('#')) _references.push_back({value.substr(1), element});
            constexpr std::string_view kUrl = "url(#";
            for (size_t at = value.find(kUrl); at != std::string::npos; at = value.find(kUrl, at)) {
                // Moves past the prefix, both to read the id and to let the search go on. In
                // "url(#glow)" it goes to 5, the bracket is at 9, and the 4 characters between are
                // "glow". An attribute may hold several.
                at += kUrl.size();
                _references.push_back({value.substr(at, value.find(')', at) - at), element});
            }
        }
        CopyChildren(element, scope, copy);
    }

    void Insert(Element insert, const Scope& scope, pugi::xml_node target) {
        if (scope.nesting > kMaxNesting) throw std::runtime_error("a template inserts itself without end");
        const Element pattern =
            Find(Kind::kTemplate, Substitute(insert.node.attribute("template").value(), scope.parameters), insert);
        // Starts from all parameters of the surroundings, which therefore also beat the template's
        // defaults added below.
        Scope inner = scope;
        ++inner.nesting;
        Assign(inner.parameters, insert);
        // The insert's own values are meant in the terms of the place where it stands.
        for (const pugi::xml_attribute attribute : insert.node.attributes()) {
            // Resolved against the outer scope, so a="{b}" b="{a}" swaps the two values; settling
            // them among themselves would have each refer to the other.
            if (!IsDirective(attribute.name()))
                inner.parameters[attribute.name()] = Substitute(attribute.value(), scope.parameters);
        }
        AddDefaults(inner.parameters, pattern);
        Settle(inner.parameters);
        // An insert without children keeps the slot of its surroundings, so content passes through
        // to the inner template.
        if (insert.node.first_child()) {
            inner.slot = insert;
            inner.outer = &scope;
        }
        CopyChildren(pattern, inner, target);
    }

    void FillSlot(const Scope& scope, pugi::xml_node target) {
        // The content is expanded with the parameters in force at the slot, so it can use those of
        // the template around it.
        Scope inner{.parameters = scope.parameters, .nesting = scope.nesting + 1};
        // A slot within the content belongs one level further out; pointing it at the present
        // content would make it fill itself. Without an outer scope the slot is a null node and
        // yields nothing.
        if (scope.outer) {
            inner.slot = scope.outer->slot;
            inner.outer = scope.outer->outer;
        }
        CopyChildren(scope.slot, inner, target);
    }

    const ArtFile& _file;
    std::vector<const ArtFile*> _libraries;
    std::vector<Picture> _pictures;
    /// The ids that the picture being composed has, and those that it asks for.
    std::set<std::string> _defined;
    std::vector<Reference> _references;
};

}  // namespace

ArtFile::ArtFile(fs::path path, fs::path folder, std::string text)
    : XmlSource(std::move(path), std::move(text)), _folder(std::move(folder)) {
    Index(Root());
}

void ArtFile::Index(pugi::xml_node parent) {
    for (const pugi::xml_node node : parent) {
        // Ids inside pictures and rows are local to the picture they end up in, so several
        // pictures may use the same one.
        if (Is(node, "picture") || Is(node, "row")) continue;
        const Kind kind = Is(node, "template") ? Kind::kTemplate
                          : Is(node, "preset") ? Kind::kPreset
                                               : Kind::kDefinition;
        const pugi::xml_attribute id = node.attribute("id");
        // Ids are unique for each kind: a template and a preset may share one.
        if (id && !_index.emplace(std::pair(kind, id.value()), node).second)
            Fail(node, fmt::format("the id '{}' is used twice", id.value()));
        // Descends into definitions, groups and series alike, but not into templates or presets,
        // whose inner ids cannot be found from outside and may repeat.
        if (kind == Kind::kDefinition) Index(node);
    }
}

// Returns a null node, which tests as false, when the id is unknown, so the caller can try the
// next file.
pugi::xml_node ArtFile::Find(Kind kind, const std::string& id) const {
    const auto found = _index.find({kind, id});
    return found == _index.end() ? pugi::xml_node() : found->second;
}

// Each call has its own Expander and shares just the const files, which lets ArtBaker expand
// several sheets at once.
std::vector<Picture> ExpandPictures(const ArtFile& file, std::vector<const ArtFile*> libraries) {
    return Expander(file, std::move(libraries)).Run();
}

}  // namespace veltrune::pack
