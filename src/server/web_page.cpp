/*
 * Builds whole pages from HTML files in the content folder's "web" directory: the body replaces
 * "{{body}}" in "layout.html", so a stored page reads two files and is refused when either is
 * absent.
 */
#include "server/web_page.h"

#include "engine/base/text.h"
#include "engine/storage/files.h"

namespace veltrune::server {
namespace {

std::string ReadPage(const Context& server, const std::string& name) {
    const std::optional<std::string> html = files::ReadIfPresent(server.content / "web" / (name + ".html"));
    Require(html.has_value(), "no such page");
    return *html;
}

}  // namespace

Document WebPage(const Context& server, std::string_view body) {
    return {ReplaceAll(ReadPage(server, "layout"), "{{body}}", body)};
}

Document StoredWebPage(const Context& server, const std::string& name) {
    return WebPage(server, ReadPage(server, name));
}

}  // namespace veltrune::server
