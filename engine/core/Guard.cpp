/*
 * Turns the exception in flight into one line of the error log. Report builds the place text
 * first, then rethrows the exception to find its type, and the two helpers supply readable names.
 * An exception raised while the line is being made is swallowed, because Report is noexcept and
 * would otherwise end the program.
 */
#include "engine/core/Guard.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
std::string TypeName(const std::type_info& type)
{
    // The demangler allocates the name with malloc, so free must release it; when demangling
    // fails, the raw name is used.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Place(const Component* component, const Object* object)
{
    if (component) {
        const Object* owner = component->GetObject();
        return fmt::format(" in {} on '{}'", TypeName(typeid(*component)), owner ? owner->Name() : "");
    }
    if (object)
        return fmt::format(" on '{}'", object->Name());
    return {};
}
} // namespace

void Guard::Report(std::string_view what, const Component* component, const Object* object) noexcept
{
    try {
        const std::string place = Place(component, object);
        try {
            // Rethrowing with no exception being handled calls std::terminate.
            throw;
        } catch (const std::exception& e) {
            Log::Error("{}{} threw {}: {}", what, place, TypeName(typeid(e)), e.what());
        } catch (...) {
            const std::type_info* type = abi::__cxa_current_exception_type();
            Log::Error("{}{} threw {}", what, place, type ? TypeName(*type) : std::string("an unknown exception"));
        }
    } catch (...) {
        // Nothing more can be done when even the log line cannot be made.
    }
}

} // namespace engine
