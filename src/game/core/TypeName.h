#pragma once
// A type's name without its namespaces ("DataManager" for game::DataManager): carriers of managers and
// save-store entries are named this way.

#include <string>
#include <typeinfo>

namespace game {

std::string ShortTypeName(const std::type_info& type);

} // namespace game
