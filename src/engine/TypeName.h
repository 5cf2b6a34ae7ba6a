#pragma once
// Full dotted type names ("ZQCore::Utils::CoroutineHelper" -> "ZQCore.Utils.CoroutineHelper").
#include <string>
#include <typeinfo>

namespace Engine {

std::string TypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = TypeName(typeid(T));  // immutable: nothing to reset
  return name;
}

}  // namespace Engine
