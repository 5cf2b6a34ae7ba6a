/*
 * Collects clean-up functions in two lists behind one mutex and runs them together on demand.
 * Registration appends the first function given for a key; ResetAll copies both lists and calls
 * the copies.
 */
#include "engine/Statics.h"

#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine::Statics {
namespace {

struct Entry {
  const void* key;
  std::function<void()> run;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> resets;
  std::vector<Entry> releases;
  std::unordered_set<const void*> keys;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();  // leaked on purpose: no work in static destructors
  return *registry;
}

void Register(std::vector<Entry> Registry::*list, const void* key, std::function<void()> run) {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Both lists share this key set, so a key registered for a reset is refused for a release.
  if (!registry.keys.insert(key).second) return;
  (registry.*list).push_back({key, std::move(run)});
}

}  // namespace

void RegisterReset(const void* key, std::function<void()> reset) { Register(&Registry::resets, key, std::move(reset)); }

void RegisterRelease(const void* key, std::function<void()> release) {
  Register(&Registry::releases, key, std::move(release));
}

void ResetAll() {
  auto& registry = TheRegistry();
  // The copies run after the lock is released: a function that registers something would otherwise
  // lock the non-recursive mutex twice.
  std::vector<std::function<void()>> runs;
  {
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.resets.rbegin(); it != registry.resets.rend(); ++it) runs.push_back(it->run);
    for (auto it = registry.releases.rbegin(); it != registry.releases.rend(); ++it) runs.push_back(it->run);
  }
  for (auto& run : runs) run();
}

}  // namespace Engine::Statics
