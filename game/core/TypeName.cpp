#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string ShortTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
        std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces in front of the class name, not those inside template arguments.
    const size_t templateStart = name.find('<');
    const size_t lastScope = name.rfind("::", templateStart);
    if (lastScope != std::string::npos && (templateStart == std::string::npos || lastScope < templateStart))
        name.erase(0, lastScope + 2);
    return name;
}

} // namespace game
