#pragma once
// Name -> value registrations that outlive worlds when made without one (Register() functions) and
// go with the world when made inside one (tests). Lookup: exact name first, then case-insensitive;
// world entries before lasting ones.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Statics.h"
#include "engine/detail/Core.h"

namespace Engine::detail {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

template <class Value>
class Registry {
 public:
  struct Entry {
    std::string name;
    Value value;
  };

  void Add(std::string name, Value value) {
    const bool scoped = CurrentCore() != nullptr;
    if (scoped) Statics::RegisterReset(this, [this] { scoped_.clear(); });
    auto& list = scoped ? scoped_ : lasting_;
    for (auto& entry : list) {
      if (entry.name == name) {
        entry.value = std::move(value);
        return;
      }
    }
    list.push_back({std::move(name), std::move(value)});
  }

  const Entry* Find(std::string_view name) const {
    for (const auto* list : {&scoped_, &lasting_})
      for (const auto& entry : *list)
        if (entry.name == name) return &entry;
    for (const auto* list : {&scoped_, &lasting_})
      for (const auto& entry : *list)
        if (EqualsIgnoringCase(entry.name, name)) return &entry;
    return nullptr;
  }

 private:
  std::vector<Entry> lasting_;
  std::vector<Entry> scoped_;
};

}  // namespace Engine::detail
