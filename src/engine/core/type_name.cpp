/*
 * Demangles a type's name and strips the engine's namespace; if demangling fails, the raw name is
 * used. The demangled buffer comes from malloc, hence `free`.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/text.h"

namespace veltrune {

std::string TypeName(std::type_index type) {
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return ReplaceAll(name ? name.get() : type.name(), "veltrune::", "");
}

}  // namespace veltrune
