#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The unqualified name of a type, for object names and log lines: "TimeManager" for game::TimeManager.
std::string ShortTypeName(const std::type_info& type);

} // namespace game
