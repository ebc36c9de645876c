// The card pictures that the capture tool of the debug build uploads.

#include <optional>
#include <regex>
#include <string_view>

#include "engine/storage/files.h"
#include "server/api.h"
#include "server/debug_uploads.h"

namespace veltrune::server {
namespace {

// Begins with a byte above 0x7F and holds line breaks, so it is compared as raw bytes, never as
// text.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// Used with `regex_match`, so the whole name must fit: `Card/12.png` passes, while
// `Card/../12.png` or a name of eleven digits does not. The name becomes part of a path on disk,
// so loosening this widens where an upload can write.
const std::regex kCardPicture(R"(Card/[0-9]{1,10}\.png)");

struct FormPart {
    std::string name;
    std::string content;
};

// Parameters after the boundary and a pair of quotes around it are dropped: `boundary="X1"; a=b`
// gives `X1`.
std::string BoundaryOf(std::string_view contentType) {
    Require(contentType.starts_with("multipart/form-data"), "not a multipart form");
    const size_t at = contentType.find("boundary=");
    Require(at != std::string_view::npos, "a form without a boundary");
    std::string_view boundary = contentType.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
        boundary = boundary.substr(1, boundary.size() - 2);
    }
    Require(!boundary.empty(), "an empty boundary");
    return std::string(boundary);
}

/// The value of `name="..."` in a part's Content-Disposition.
std::string NameOf(std::string_view headers) {
    const size_t at = headers.find("name=\"");
    Require(at != std::string_view::npos, "a form part without a name");
    const size_t start = at + 6;
    const size_t end = headers.find('"', start);
    Require(end != std::string_view::npos, "a malformed form part");
    return std::string(headers.substr(start, end - start));
}

// At the top of each round `at` stands on a delimiter. Two dashes after it end the form, and a
// line break opens another part.
std::vector<FormPart> ReadForm(const HttpRequest& request) {
    const std::string delimiter = "--" + BoundaryOf(request.contentType);
    const std::string_view body = request.body;
    std::vector<FormPart> parts;
    size_t at = body.find(delimiter);
    Require(at != std::string_view::npos, "an empty form");
    while (true) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") return parts;
        Require(body.substr(at, 2) == "\r\n", "a malformed form");
        // Searched from the line break that ends the delimiter's line, so a part with no headers
        // is still found and then refused for lacking a name.
        const size_t headersEnd = body.find("\r\n\r\n", at);
        Require(headersEnd != std::string_view::npos, "a form part without content");
        const size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, not to the content, so a
        // picture's own line breaks are kept and its size stays exact.
        const size_t next = body.find("\r\n" + delimiter, contentStart);
        Require(next != std::string_view::npos, "an unfinished form");
        parts.push_back(
            {NameOf(body.substr(at, headersEnd - at)), std::string(body.substr(contentStart, next - contentStart))});
        // Skips only that line break, which puts `at` back on the delimiter itself.
        at = next + 2;
    }
}

// The first of several parts with one name wins. A missing part gives nullopt, unlike one that is
// there but empty.
std::optional<std::string> PartOf(const std::vector<FormPart>& parts, std::string_view name) {
    for (const FormPart& part : parts) {
        if (part.name == name) return part.content;
    }
    return std::nullopt;
}

Json Upload(Call& call, const HttpRequest& request) {
    const DebugUploads& uploads = call.server.Service<DebugUploads>();
    Require(uploads.isOpen, "uploads are for a server started with --debug");
    const std::vector<FormPart> parts = ReadForm(request);
    const std::optional<std::string> fileName = PartOf(parts, "file_name");
    const std::optional<std::string> archive = PartOf(parts, "archive");
    // Both parts are checked before anything is written, so a refused upload leaves no file.
    Require(fileName && std::regex_match(*fileName, kCardPicture), "not the name of a card's picture");
    Require(archive && archive->starts_with(kPngSignature), "not a PNG picture");
    files::Write(uploads.folder / "WebTexture" / *fileName, *archive);
    return {{"file_name", *fileName}, {"size", archive->size()}};
}

const Routes kRoutes{{FormRoute{"/WebTexture/upload.php", Upload}}};

}  // namespace
}  // namespace veltrune::server
