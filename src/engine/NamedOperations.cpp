/*
 * Keeps one process-wide list of named invokers and scans it in order. Add replaces the entry with
 * the same type and name or appends a new one, and Find prefers an exact dynamic type over the
 * first entry whose predicate accepts the component.
 */
#include "engine/NamedOperations.h"

#include <utility>
#include <vector>

#include "engine/Statics.h"
#include "engine/detail/Core.h"

namespace Engine::NamedOperations {
namespace {

struct Entry {
  std::string name;
  std::type_index type;
  std::function<bool(const Component&)> matches;
  Invoker invoke;
  bool scoped;
};

std::vector<Entry>& Table() {
  static auto* table = new std::vector<Entry>();  // leaked on purpose: no work in static destructors
  return *table;
}

}  // namespace

namespace detail {

void Add(std::string name, std::type_index type, std::function<bool(const Component&)> matches, Invoker invoke) {
  const bool scoped = Engine::detail::CurrentCore() != nullptr;
  auto& table = Table();
  // The reset erases only scoped entries, so those added while no core was current stay.
  if (scoped) Statics::RegisterReset(&table, [] { std::erase_if(Table(), [](const Entry& entry) { return entry.scoped; }); });
  for (auto& entry : table) {
    if (entry.type == type && entry.name == name) {
      entry.matches = std::move(matches);
      entry.invoke = std::move(invoke);
      return;
    }
  }
  table.push_back({std::move(name), type, std::move(matches), std::move(invoke), scoped});
}

}  // namespace detail

Invoker Find(const Component& component, std::string_view name) {
  const std::type_index type = typeid(component);
  const Entry* base = nullptr;
  for (const auto& entry : Table()) {
    if (entry.name != name) continue;
    if (entry.type == type) return entry.invoke;
    // Scanning goes on after the first base match, since an exact type further down still wins.
    if (!base && entry.matches(component)) base = &entry;
  }
  return base ? base->invoke : Invoker();
}

}  // namespace Engine::NamedOperations
