/*
 * Splits a decoded text object into two tables: strings keep their nesting, while arrays go into
 * one flat table under dotted full keys. The constructor starts the recursive Fill, and its error
 * text tells the caller whether the walk got to the end.
 */
#include "core/localisation/LocalisedLanguage.h"

#include <utility>

namespace ZQLocalisation::Localisation {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

LocalisedLanguage::LocalisedLanguage(std::string id, int32_t version, const Table& text, std::string& error)
    : m_id(std::move(id)), m_version(version) {
  error.clear();
  Fill(m_strings, text, "", error);
}

const List* LocalisedLanguage::FindArray(std::string_view key) const {
  const Value* found = m_arrays.Find(key);
  return found ? found->AsList() : nullptr;
}

// `prefix` is the full key of the object holding `members`: empty directly under "text", so that an
// array there is filed under "." and its name.
bool LocalisedLanguage::Fill(Table& strings, const Table& members, const std::string& prefix, std::string& error) {
  for (const auto& [name, value] : members) {
    if (value.IsText()) {
      strings.Set(name, value);
    } else if (const List* list = value.AsList()) {
      // Entries are checked before the array is stored, so one wrong entry keeps the whole array
      // out.
      for (const Value& entry : *list) {
        if (!entry.IsText()) {
          error = "the array \"" + prefix + "." + name + "\" holds a " + ZQCore::Json::KindName(entry.kind());
          return false;
        }
      }
      m_arrays.Set(prefix + "." + name, value);
    } else if (const Table* nested = value.AsTable()) {
      // The section is stored before it is filled, so a walk that stops inside it keeps the
      // strings already read there.
      Value& section = strings.Set(name, Table());
      const std::string fullKey = prefix.empty() ? name : prefix + "." + name;
      if (!Fill(*section.AsTable(), *nested, fullKey, error)) return false;
    } else {
      const std::string fullKey = prefix.empty() ? name : prefix + "." + name;
      error = "\"" + fullKey + "\" is a " + ZQCore::Json::KindName(value.kind());
      return false;
    }
  }
  return true;
}

}  // namespace ZQLocalisation::Localisation
