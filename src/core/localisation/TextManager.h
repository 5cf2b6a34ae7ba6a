#pragma once
// The front of localisation. No language file is read yet, so every key answers the fallback text.
#include <string>

namespace ZQLocalisation::Localisation {

class TextManager {
 public:
  static constexpr const char* FALLBACK_TEXT = "-KEY NOT FOUND-";
  static constexpr const char* DEFAULT_LANGUAGE_ID = "en";

  void Initialise() {}
  std::string Get(const std::string& /*key*/) const { return FALLBACK_TEXT; }
  void SetCurrentLanguage(const std::string& languageId) { m_currentLanguageID = languageId; }
  std::string GetCurrentLanguage() const { return m_currentLanguageID; }

 private:
  std::string m_currentLanguageID = DEFAULT_LANGUAGE_ID;
};

}  // namespace ZQLocalisation::Localisation
