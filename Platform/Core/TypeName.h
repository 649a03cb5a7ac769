#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

// The readable name of a type, for messages ("Game", "Platform::Scene").
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

} // namespace Platform
