#pragma once

#include <pugixml.hpp>
#include <stdexcept>

#include "pack/files.h"

namespace veltrune::pack {

/// A fault in a source file whose message already says where it is.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A parsed XML file that can name the line of any of its nodes.
class XmlSource {
public:
    XmlSource(fs::path path, std::string text);

    const fs::path& Path() const { return _path; }
    pugi::xml_node Root() const { return _document.document_element(); }
    [[noreturn]] void Fail(pugi::xml_node node, std::string_view reason) const { FailAt(node.offset_debug(), reason); }

    /// Runs `step`, blaming `node` for any failure that does not yet have a place.
    template <class Step>
    auto At(pugi::xml_node node, Step step) const {
        try {
            return step();
        } catch (const SourceError&) {
            throw;
        } catch (const std::exception& error) {
            Fail(node, error.what());
        }
    }

private:
    [[noreturn]] void FailAt(ptrdiff_t offset, std::string_view reason) const;

    fs::path _path;
    std::string _text;
    pugi::xml_document _document;
};

}  // namespace veltrune::pack
