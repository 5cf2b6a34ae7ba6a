#include "engine/Statics.h"

#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine::Statics {
namespace {

struct Entry {
  const void* key;
  std::function<void()> reset;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
  std::unordered_set<const void*> keys;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();  // leaked on purpose: no work in static destructors
  return *registry;
}

}  // namespace

void RegisterReset(const void* key, std::function<void()> reset) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (!registry.keys.insert(key).second) return;
  registry.entries.push_back({key, std::move(reset)});
}

void ResetAll() {
  auto& registry = TheRegistry();
  std::vector<std::function<void()>> resets;
  {
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.entries.rbegin(); it != registry.entries.rend(); ++it) resets.push_back(it->reset);
  }
  for (auto& reset : resets) reset();
}

}  // namespace Engine::Statics
