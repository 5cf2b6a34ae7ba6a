#include "core/utils/ListExtensions.h"

#include <algorithm>

namespace ListExtensions {

bool Contains(const std::vector<std::string>& list, std::string_view element) {
  return std::find(list.begin(), list.end(), element) != list.end();
}

void DestroyAllAndClear(std::vector<Engine::Ref<Engine::GameObject>>& list) {
  for (const auto& object : list)
    if (Engine::GameObject* alive = object.Get()) Engine::Object::Destroy(alive);
  list.clear();
}

}  // namespace ListExtensions
