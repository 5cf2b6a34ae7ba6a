#include "core/utils/ObjectDictionary.h"

#include <algorithm>

namespace ZQCore::Utils {

std::vector<ObjectDictionary::KeyValuePair> ObjectDictionary::KeyValuePairs() const {
  std::vector<KeyValuePair> pairs;
  pairs.reserve(m_list.size());
  for (const ObjectKvp& entry : m_list) pairs.emplace_back(entry.key, entry.value);
  return pairs;
}

void ObjectDictionary::SetKeyValuePairs(const std::vector<KeyValuePair>& pairs) {
  m_list.clear();
  m_list.reserve(pairs.size());
  for (const auto& [key, value] : pairs) m_list.push_back(ObjectKvp{key, value});
}

void ObjectDictionary::SetKeyValuePair(std::string_view k, std::optional<std::string> v) {
  const auto found = std::find_if(m_list.begin(), m_list.end(), [k](const ObjectKvp& e) { return e.key == k; });
  if (found == m_list.end()) {
    if (v) m_list.push_back(ObjectKvp{std::string(k), std::move(v)});
  } else if (v) {
    *found = ObjectKvp{std::string(k), std::move(v)};
  } else {
    m_list.erase(found);
  }
}

}  // namespace ZQCore::Utils
