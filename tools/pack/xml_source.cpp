/*
 * Parses XML and turns byte offsets into "path:line: reason" messages, for which it keeps the text
 * beside the parsed document.
 */
#include "pack/xml_source.h"

#include <fmt/format.h>

#include <algorithm>

namespace veltrune::pack {

XmlSource::XmlSource(fs::path path, std::string text) : _path(std::move(path)), _text(std::move(text)) {
    const pugi::xml_parse_result result = _document.load_buffer(_text.data(), _text.size());
    if (!result) FailAt(result.offset, result.description());
}

void XmlSource::FailAt(ptrdiff_t offset, std::string_view reason) const {
    const auto end = _text.begin() + std::clamp<ptrdiff_t>(offset, 0, std::ssize(_text));
    throw SourceError(fmt::format("{}:{}: {}", _path.string(), 1 + std::count(_text.begin(), end, '\n'), reason));
}

}  // namespace veltrune::pack
