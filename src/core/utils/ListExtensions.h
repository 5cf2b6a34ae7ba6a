#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"

namespace ListExtensions {

// In place, uniformly (Fisher-Yates) with the engine's random generator, so a seed repeats it.
template <class T>
void Shuffle(std::vector<T>& list) {
  for (int n = static_cast<int>(list.size()) - 1; n >= 1; --n) {
    const int k = Engine::Random::Range(0, n + 1);
    using std::swap;
    swap(list[k], list[n]);
  }
}

bool Contains(const std::vector<std::string>& list, std::string_view element);

// Destroys (at the end of the frame) every object of the list that still exists, then empties it.
void DestroyAllAndClear(std::vector<Engine::Ref<Engine::GameObject>>& list);

}  // namespace ListExtensions
