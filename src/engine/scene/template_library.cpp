/*
 * Parses XML into files and keeps the templates, styles and presets found in them, unexpanded, for
 * lookup by name. AddFolder and AddSource raise the origin and pass each text to AddFile, which
 * registers a single template or a whole collection. Templates are found by path, with the later
 * one replacing the earlier; styles and presets may have many definitions, and FindNearest ranks
 * them by how near they are to the user. A TemplateSource points into its TemplateFile, so the
 * library must keep the files as long as any source is in use.
 */
#include "engine/scene/template_library.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/template_node.h"
#include "engine/storage/files.h"

namespace veltrune {
namespace {

// Definitions in files below this folder can be seen from everywhere, but rank behind all others
// that are visible.
constexpr std::string_view kSharedFolder = "Styles/";

/// "a=b" and "a!=b" compare; otherwise empty, "0" and "false" are false.
bool Holds(std::string_view condition) {
    const std::size_t equals = condition.find('=');
    if (equals == condition.npos) return !condition.empty() && condition != "0" && condition != "false";
    // For "a!=b" the equals sign is at 2, so the character before it negates and is cut from the
    // left side. Spaces are not trimmed and count in the comparison.
    const bool isNegated = equals > 0 && condition[equals - 1] == '!';
    return (condition.substr(0, equals - isNegated) == condition.substr(equals + 1)) != isNegated;
}

bool IsKept(const TemplateSource& element) {
    // A missing "if" keeps the element, whereas one that resolves to nothing drops it, hence the
    // check for the attribute itself.
    return (!element.xml.attribute("if") || Holds(element.Attribute("if"))) && !Holds(element.Attribute("unless"));
}

std::vector<std::string> RepeatValues(const TemplateSource& repeat) {
    const std::string each = repeat.Attribute("each");
    const std::vector<std::string> range = Split(each, "..");
    if (repeat.xml.attribute("each") && range.size() == 1) return SplitWords(each);

    const bool isRange = range.size() == 2;
    const std::optional<int> first = isRange ? TryParse(range[0]) : 0;
    const std::optional<int> bound = TryParse(isRange ? range[1] : repeat.Attribute("count"));
    if (!first || !bound) repeat.Fail(R"(needs count="4", each="1..4" or each="a b c")");
    std::vector<std::string> values;
    // A range includes its end and a count does not: "1..4" gives 1, 2, 3, 4, while count="4"
    // gives 0, 1, 2, 3. A range that runs backwards gives no rounds.
    for (int value = *first; value < *bound + isRange; ++value) values.push_back(std::to_string(value));
    return values;
}

void Unroll(TemplateSource repeat, std::vector<TemplateSource>& elements) {
    const std::string variable = repeat.xml.attribute("var").as_string("i");
    int index = 0;
    for (const std::string& value : RepeatValues(repeat)) {
        TemplateSource round = repeat;
        round.parameters.Set("index", std::to_string(index++));
        // Set after "index", so a variable of that very name holds the value and not the running
        // number.
        round.parameters.Set(variable, value);
        // Children is asked anew in each round, so conditions and nested repeats see that round's
        // values.
        std::ranges::move(round.Children(), std::back_inserter(elements));
    }
}

/// Higher is nearer; nothing when the user cannot see the definition.
std::optional<int> Nearness(const TemplateFile& definition, const TemplateFile& user) {
    if (&definition == &user) return std::numeric_limits<int>::max();
    if (definition.folder.starts_with(kSharedFolder)) return 0;
    // The longer the shared folder, the nearer: for a user in "Prefabs/UI/", a definition in
    // "Prefabs/" scores 9 and one in the top folder 1, which still beats the shared styles.
    if (user.folder.starts_with(definition.folder)) return static_cast<int>(definition.folder.size()) + 1;
    return std::nullopt;
}

}  // namespace

TemplateFile::TemplateFile(std::string fileName, std::string_view xml, int origin)
    : name(std::move(fileName)), folder(name.substr(0, name.rfind('/') + 1)), origin(origin), lineStarts{0} {
    // The line starts must be complete before parsing, since a parse error is already reported
    // through Where.
    for (std::size_t end = xml.find('\n'); end != xml.npos; end = xml.find('\n', end + 1))
        lineStarts.push_back(end + 1);
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) throw TemplateError(fmt::format("{}: {}", Where(result.offset), result.description()));
}

std::string TemplateFile::Where(std::ptrdiff_t offset) const {
    const auto line = std::ranges::upper_bound(lineStarts, static_cast<std::size_t>(offset)) - lineStarts.begin();
    return fmt::format("{}:{}", name, line);
}

void TemplateSource::Fail(std::string_view reason) const {
    throw TemplateError(fmt::format("{}: <{}>: {}", Where(), Tag(), reason));
}

std::string TemplateSource::Resolve(std::string_view text) const {
    try {
        return parameters.Substitute(text);
    } catch (const FormatError& error) {
        Fail(error.what());
    }
}

std::vector<TemplateSource> TemplateSource::Children() const {
    std::vector<TemplateSource> elements;
    for (const pugi::xml_node child : xml.children()) {
        if (child.type() != pugi::node_element) continue;
        // Each child gets its own copy of the parameters, so values set for one never leak to its
        // siblings or parent.
        TemplateSource element{file, child, parameters};
        if (!IsKept(element)) continue;
        if (element.Tag() == "repeat") {
            Unroll(std::move(element), elements);
        } else {
            elements.push_back(std::move(element));
        }
    }
    return elements;
}

TemplateLibrary& TemplateLibrary::Get() {
    static TemplateLibrary library;
    return library;
}

void TemplateLibrary::AddFolder(const std::filesystem::path& folder) {
    ++_origin;
    // Directory iteration has no fixed order; the sorted set makes files register in the same
    // order on every run.
    std::set<std::filesystem::path> found;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing)) {
        if (entry.path().native().ends_with(".xml")) found.insert(entry.path());
    }
    for (const std::filesystem::path& file : found) {
        // A file that cannot be read is passed on as empty text, which fails to parse and so ends
        // up in the log.
        AddFile(file.lexically_relative(folder).generic_string(), files::Read(file).value_or(""));
    }
}

void TemplateLibrary::AddSource(std::string name, std::string_view xml) {
    ++_origin;
    AddFile(std::move(name), xml);
}

void TemplateLibrary::AddFile(std::string name, std::string_view xml) {
    try {
        // The sources keep plain pointers to the file, so it is held by unique_ptr and stays put
        // when the list grows. A file that fails to parse is never added.
        const TemplateFile& file = *_files.emplace_back(std::make_unique<TemplateFile>(std::move(name), xml, _origin));
        const TemplateSource root{&file, file.document.document_element()};
        if (root.Tag() == "templates") return AddCollection(root);
        AddTemplate(file.name.substr(0, file.name.rfind('.')), root);
    } catch (const TemplateError& error) {
        // A fault costs only the rest of this file: what it registered before stays, and further
        // files still load.
        Log::Error("{}", error.what());
    }
}

void TemplateLibrary::AddCollection(const TemplateSource& root) {
    const std::string folder = root.xml.attribute("folder") ? root.Attribute("folder") + "/" : root.file->folder;
    for (const TemplateSource& element : root.Children()) {
        const std::string name = element.Attribute("name");
        const bool isStyle = element.Tag() == "style";
        // A style without a name is allowed if it has "for", and then serves as the defaults for
        // that tag.
        if (name.empty() && !(isStyle && element.xml.attribute("for"))) element.Fail("needs a name");
        if (isStyle) {
            _styles.emplace(name, element);
        } else if (element.Tag() == "preset") {
            _presets.emplace(name, element);
        } else {
            AddTemplate(folder + name, element);
        }
    }
}

void TemplateLibrary::AddTemplate(std::string path, const TemplateSource& source) {
    Entry& entry = _templates[ToLower(path)];
    // Replacing something from an earlier folder or source is the normal way to override it.
    // Within one origin it is logged, though the later definition still takes the place.
    if (entry.source.file && entry.source.file->origin == _origin) {
        Log::Error("{}: \"{}\" is already defined at {}", source.Where(), path, entry.source.Where());
    }
    entry = {std::move(path), source};
}

const TemplateLibrary::Entry* TemplateLibrary::FindTemplate(std::string_view path) const {
    const auto found = _templates.find(ToLower(path));
    return found == _templates.end() ? nullptr : &found->second;
}

std::vector<std::string> TemplateLibrary::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [key, entry] : _templates) paths.push_back(entry.path);
    return paths;
}

const TemplateSource* TemplateLibrary::FindStyle(std::string_view name, std::string_view tag,
                                                 const TemplateSource& user) const {
    return FindNearest(_styles, name, tag, user);
}

const TemplateSource* TemplateLibrary::FindPreset(std::string_view name, const TemplateSource& user) const {
    return FindNearest(_presets, name, "", user);
}

const TemplateSource* TemplateLibrary::FindNearest(const Definitions& definitions, std::string_view name,
                                                   std::string_view tag, const TemplateSource& user) {
    const TemplateSource* best = nullptr;
    const TemplateSource* rival = nullptr;
    std::tuple<int, bool, int> bestRank;
    for (auto [entry, end] = definitions.equal_range(name); entry != end; ++entry) {
        const TemplateSource& candidate = entry->second;
        const std::string_view target = candidate.xml.attribute("for").value();
        const std::optional<int> nearness = Nearness(*candidate.file, *user.file);
        // A style may build on a farther one of its own name.
        if (!nearness || candidate.xml == user.xml || (!tag.empty() && !target.empty() && target != tag)) continue;
        // Compared from left to right: nearness first, then an exact match of the tag, then the
        // later origin. A nearer style for any element thus beats a farther one made for this tag.
        const std::tuple rank(*nearness, target == tag, candidate.file->origin);
        if (best && rank < bestRank) continue;
        // Only a tie at the top matters, so a better candidate clears the rival that was noted for
        // a lower rank.
        rival = best && rank == bestRank ? best : nullptr;
        best = &candidate;
        bestRank = rank;
    }
    if (rival) user.Fail(fmt::format("\"{}\" is defined both at {} and at {}", name, rival->Where(), best->Where()));
    return best;
}

}  // namespace veltrune
