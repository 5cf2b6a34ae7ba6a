#pragma once
// Loads language files into languages and answers lookups in the current one. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/localisation/LocalisedLanguage.h"

namespace ZQLocalisation::Localisation {

class LocalisationManager {
 public:
  static constexpr const char* FALLBACK_TEXT = "-KEY NOT FOUND-";
  static constexpr const char* DEFAULT_LANGUAGE_ID = "en";
  static constexpr const char* BASEFILENAME = "Localisation_";
  static constexpr const char* FILEEXTENSION = ".txt";
  static constexpr const char* FILEFOLDER = "Configs/Localisation";
  // Logged, followed by what is wrong, for a file that is refused or only partly read.
  static constexpr const char* FORMAT_ERROR = "The text file is not in JSON format, ";

  // The id, else the part before its first "_", else "en" (loaded unless it already is). Without
  // any of them loaded, the language in use stays as it was.
  void SetLanguage(const std::string& languageId);
  void SetCurrentLanguage(const std::string& languageId) { SetLanguage(languageId); }
  const std::string& GetLanguage() const { return m_currentLanguageID; }
  const std::string& GetCurrentLanguage() const { return m_currentLanguageID; }
  // 0 with no language in use.
  int32_t GetCurrentVersion() const;

  // True when the file's language was added or replaced an older version of it.
  bool ReadLanguageFile(const std::string& languageId);
  bool DoLanguageExist(const std::string& languageId) const;

  // "Section.Name" (split at the first dot only) or a top-level name without a dot.
  std::string GetString(const std::string& key) const;
  // A top-level entry of exactly that name; the key is not split.
  bool ContainsKey(const std::string& key) const;
  int GetArrayCount(const std::string& key) const;
  std::vector<std::string> GetArray(const std::string& key) const;
  // The fallback text without such an array or entry.
  std::string GetArrayEntry(const std::string& key, int index) const;
  std::string GetArrayRandomEntry(const std::string& key) const;

  // A development tool: writes the file under the working directory, atomically.
  bool SaveLanguageToFile(const std::string& text, const std::string& languageId) const;

 private:
  bool Choose(const std::string& languageId);

  std::string m_currentLanguageID = DEFAULT_LANGUAGE_ID;
  std::map<std::string, std::shared_ptr<const LocalisedLanguage>> m_languages;
  std::shared_ptr<const LocalisedLanguage> m_currentLanguage;
};

}  // namespace ZQLocalisation::Localisation
