/*
 * Reads language files from resources, keeps one version of each language by id, and answers
 * lookups from the language in use. SetLanguage drives the loading: Choose tries an id,
 * ReadLanguageFile checks and stores its file, and the stored language then becomes the current
 * one. With no current language, lookups give the fallback text, zero, false or an empty list.
 */
#include "core/localisation/LocalisationManager.h"

#include <optional>
#include <utility>

#include "core/utils/FileUtils.h"
#include "core/utils/JsonSerializer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace ZQLocalisation::Localisation {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

namespace {

void LogFormatError(const std::string& languageId, const std::string& what) {
  Engine::Log::Error(std::string(LocalisationManager::FORMAT_ERROR) + what + " (" + LocalisationManager::BASEFILENAME +
                     languageId + ")");
}

}  // namespace

bool LocalisationManager::ReadLanguageFile(const std::string& languageId) {
  const std::string path = std::string(FILEFOLDER) + "/" + BASEFILENAME + languageId;
  const std::optional<std::string> file = Engine::Resources::LoadText(path);
  if (!file) return false;

  bool decoded = false;
  const Value root = ZQCore::Utils::JsonSerializer::JsonDecode(*file, decoded);
  const Value* locale = root.Find("locale");
  const Value* version = root.Find("version");
  const Value* text = root.Find("text");
  std::string error;
  // The first failed test supplies the message. The order matters: the comparison of ids reads the
  // locale as text, which is valid only after the earlier test has shown that it is text.
  if (!decoded || !root.IsTable()) {
    error = "it does not decode as a JSON object";
  } else if (!locale || !locale->IsText()) {
    error = "\"locale\" is missing or not a string";
  } else if (!version || !version->AsInt()) {
    error = "\"version\" is missing or not a 32-bit integer";
  } else if (!text || !text->IsTable()) {
    error = "\"text\" is missing or not an object";
  } else if (*locale->AsText() != languageId) {
    // The language would be filed under another id than the one asked for.
    error = "its \"locale\" \"" + *locale->AsText() + "\" is not the file name's \"" + languageId + "\"";
  }
  if (!error.empty()) {
    LogFormatError(languageId, error);
    return false;
  }

  // The constructor fills in the error when a member has the wrong kind. Such a file is logged but
  // not refused: the language is stored with what was read before that member.
  auto language = std::make_shared<const LocalisedLanguage>(*locale->AsText(), *version->AsInt(),
                                                            *text->AsTable(), error);
  if (!error.empty()) LogFormatError(languageId, error);
  auto found = m_languages.find(language->ID());
  // A loaded version 3 is kept when the file holds 2 or 3 and replaced when it holds 4. The
  // current language has its own shared pointer, so replacing the map entry does not end its life.
  if (found != m_languages.end() && found->second->Version() >= language->Version()) return false;
  m_languages[language->ID()] = std::move(language);
  return true;
}

bool LocalisationManager::DoLanguageExist(const std::string& languageId) const {
  return m_languages.contains(languageId);
}

bool LocalisationManager::Choose(const std::string& languageId) {
  // The file is read even for a loaded language, so that a newer version is picked up. A false
  // result also covers a file that is not newer, hence the second test.
  if (!ReadLanguageFile(languageId) && !DoLanguageExist(languageId)) return false;
  m_currentLanguageID = languageId;
  return true;
}

void LocalisationManager::SetLanguage(const std::string& languageId) {
  m_currentLanguageID.clear();
  if (!Choose(languageId)) {
    // "pt_BR" falls back to "pt". An id without an underscore, or with nothing before it, goes
    // straight on to the default.
    const size_t underscore = languageId.find('_');
    if (underscore != std::string::npos && underscore > 0) Choose(languageId.substr(0, underscore));
  }
  if (m_currentLanguageID.empty()) {
    m_currentLanguageID = DEFAULT_LANGUAGE_ID;
    if (!DoLanguageExist(m_currentLanguageID)) ReadLanguageFile(m_currentLanguageID);
  }
  auto found = m_languages.find(m_currentLanguageID);
  if (found != m_languages.end()) m_currentLanguage = found->second;
}

int32_t LocalisationManager::GetCurrentVersion() const { return m_currentLanguage ? m_currentLanguage->Version() : 0; }

std::string LocalisationManager::GetString(const std::string& key) const {
  if (!m_currentLanguage) return FALLBACK_TEXT;
  const Table& strings = m_currentLanguage->Strings();
  // "Shop.Buy.Now" looks for "Buy.Now" in the section "Shop". A missing section leaves the result
  // null, which ends in the fallback text, as does an entry that is not a text.
  const size_t dot = key.find('.');
  const Value* found = nullptr;
  if (dot == std::string::npos) {
    found = strings.Find(key);
  } else if (const Table* section = ZQCore::Json::TableAt(strings, std::string_view(key).substr(0, dot))) {
    found = section->Find(std::string_view(key).substr(dot + 1));
  }
  const std::string* text = found ? found->AsText() : nullptr;
  return text ? *text : FALLBACK_TEXT;
}

bool LocalisationManager::ContainsKey(const std::string& key) const {
  return m_currentLanguage && m_currentLanguage->Strings().Contains(key);
}

// Array keys are matched whole, not split: "Menu.Tips" for an array in a section, ".Tips" for one
// directly under the text object.
int LocalisationManager::GetArrayCount(const std::string& key) const {
  const List* array = m_currentLanguage ? m_currentLanguage->FindArray(key) : nullptr;
  return array ? static_cast<int>(array->size()) : 0;
}

std::vector<std::string> LocalisationManager::GetArray(const std::string& key) const {
  std::vector<std::string> entries;
  if (const List* array = m_currentLanguage ? m_currentLanguage->FindArray(key) : nullptr) {
    for (const Value& entry : *array) entries.push_back(ZQCore::Json::TextOf(&entry));
  }
  return entries;
}

std::string LocalisationManager::GetArrayEntry(const std::string& key, int index) const {
  const List* array = m_currentLanguage ? m_currentLanguage->FindArray(key) : nullptr;
  if (!array || index < 0 || static_cast<size_t>(index) >= array->size()) return FALLBACK_TEXT;
  return ZQCore::Json::TextOf(&(*array)[static_cast<size_t>(index)]);
}

std::string LocalisationManager::GetArrayRandomEntry(const std::string& key) const {
  const int count = GetArrayCount(key);
  // Returns before a random index is drawn from an empty range.
  if (count == 0) return FALLBACK_TEXT;
  return GetArrayEntry(key, Engine::Random::Range(0, count));
}

bool LocalisationManager::SaveLanguageToFile(const std::string& text, const std::string& languageId) const {
  // For "en" the name is "Localisation_en.txt"; ReadLanguageFile asks for the same name without
  // the extension.
  return ZQCore::Utils::FileUtils::CreateWriteTextFile(FILEFOLDER, std::string(BASEFILENAME) + languageId + FILEEXTENSION,
                                                       text)
      .ok();
}

}  // namespace ZQLocalisation::Localisation
