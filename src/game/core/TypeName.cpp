#include "game/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Namespaces of template arguments stay; only the type's own qualification goes.
    size_t end = full.find('<');
    size_t colons = full.rfind("::", end);
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

} // namespace game
