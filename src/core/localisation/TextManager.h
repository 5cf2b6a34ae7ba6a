#pragma once
// The front of localisation that the facade reaches: texts by dotted key in the device's language,
// English as the fallback. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/localisation/LocalisationManager.h"

namespace ZQLocalisation::Localisation {

class TextManager {
 public:
  static constexpr const char* FALLBACK_TEXT = LocalisationManager::FALLBACK_TEXT;
  static constexpr const char* DEFAULT_LANGUAGE_ID = LocalisationManager::DEFAULT_LANGUAGE_ID;
  static constexpr const char* DEBUG_MISSING_STRING_TEXT = "_0_";

  // While set, every Get answers DEBUG_MISSING_STRING_TEXT, to find texts that are not localised.
  static bool GetDebugTestMissingStrings() { return DEBUG_TEST_MISSING_STRINGS; }
  static void SetDebugTestMissingStrings(bool enabled);

  // Creates the localisation manager and chooses the language as SetCurrentLanguage does.
  void Initialise(const std::string& deviceLanguageCode);

  std::string Get(const std::string& key) const;
  // Entry `index` of the array under the full key.
  std::string Get(const std::string& key, int index) const;
  std::string GetRandom(const std::string& arrayKey) const;
  int Count(const std::string& key) const;
  std::vector<std::string> GetAll(const std::string& key) const;
  bool Contains(const std::string& key) const;

  void SetCurrentLanguage(const std::string& languageId);
  std::string GetCurrentLanguage() const;

 private:
  static inline bool DEBUG_TEST_MISSING_STRINGS = false;

  std::unique_ptr<LocalisationManager> m_localisationManager;
};

}  // namespace ZQLocalisation::Localisation
