#pragma once
// A string-to-string dictionary that the engine's editor can store: an ordered list of entries, looked
// up by key. Nothing in the system creates one; it carries data authored in the editor.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZQCore::Utils {

// The stored form of a dictionary: a list of entries searched by key, in authored order.
template <typename Entry>
class SerializableDictionary {
 public:
  using Mapped = decltype(Entry::value);

  std::size_t Count() const { return m_list.size(); }
  const std::vector<Entry>& Entries() const { return m_list; }

  // The first entry with this key.
  const Entry* Find(std::string_view key) const {
    for (const Entry& entry : m_list) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  bool TryGetValue(std::string_view key, Mapped& value) const {
    const Entry* entry = Find(key);
    if (entry) value = entry->value;
    return entry != nullptr;
  }

 protected:
  std::vector<Entry> m_list;
};

struct ObjectKvp {
  std::string key;
  std::optional<std::string> value;  // the editor may leave it unset

  bool operator==(const ObjectKvp&) const = default;
};

class ObjectDictionary : public SerializableDictionary<ObjectKvp> {
 public:
  using KeyValuePair = std::pair<std::string, std::optional<std::string>>;

  std::vector<KeyValuePair> KeyValuePairs() const;
  void SetKeyValuePairs(const std::vector<KeyValuePair>& pairs);

  // Replaces the first entry with key k in its place, or appends one; a null value removes the entry
  // and does nothing when there is none.
  void SetKeyValuePair(std::string_view k, std::optional<std::string> v);
};

}  // namespace ZQCore::Utils
