#pragma once
// One loaded language file: its strings by section and name, and its arrays by full key.
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/Value.h"

namespace ZQLocalisation::Localisation {

class LocalisedLanguage {
 public:
  // Walks `text` in file order. A member of the wrong kind stops the walk there: what was stored
  // before it stays, and `error` names the member (empty when the whole walk succeeded).
  LocalisedLanguage(std::string id, int32_t version, const ZQCore::Json::Table& text, std::string& error);

  const std::string& ID() const { return m_id; }
  int32_t Version() const { return m_version; }
  // Names to texts or to nested tables of the same kind.
  const ZQCore::Json::Table& Strings() const { return m_strings; }
  // Full keys to lists of texts.
  const ZQCore::Json::Table& Arrays() const { return m_arrays; }

  // The array under the full key; null when there is none.
  const ZQCore::Json::List* FindArray(std::string_view key) const;

 private:
  // False when a member stopped the walk.
  bool Fill(ZQCore::Json::Table& strings, const ZQCore::Json::Table& members, const std::string& prefix,
            std::string& error);

  std::string m_id;
  int32_t m_version;
  ZQCore::Json::Table m_strings;
  ZQCore::Json::Table m_arrays;
};

}  // namespace ZQLocalisation::Localisation
