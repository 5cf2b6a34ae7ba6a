/*
 * Forwards text lookups to a LocalisationManager that it owns, created by Initialise or by the
 * first SetCurrentLanguage. Before that, lookups give the fallback text, zero, false or an empty
 * list. The debug switch replaces single texts only; Count, GetAll and Contains still report the
 * real data.
 */
#include "core/localisation/TextManager.h"

#include "engine/Random.h"
#include "engine/Statics.h"

namespace ZQLocalisation::Localisation {

void TextManager::SetDebugTestMissingStrings(bool enabled) {
  Engine::Statics::RegisterReset(&DEBUG_TEST_MISSING_STRINGS, [] { DEBUG_TEST_MISSING_STRINGS = false; });
  DEBUG_TEST_MISSING_STRINGS = enabled;
}

void TextManager::Initialise(const std::string& deviceLanguageCode) {
  // A repeated call replaces the manager and drops the languages it had loaded, whereas
  // SetCurrentLanguage keeps them.
  m_localisationManager = std::make_unique<LocalisationManager>();
  m_localisationManager->SetLanguage(deviceLanguageCode);
}

std::string TextManager::Get(const std::string& key) const {
  if (DEBUG_TEST_MISSING_STRINGS) return DEBUG_MISSING_STRING_TEXT;
  return m_localisationManager ? m_localisationManager->GetString(key) : FALLBACK_TEXT;
}

std::string TextManager::Get(const std::string& key, int index) const {
  if (DEBUG_TEST_MISSING_STRINGS) return DEBUG_MISSING_STRING_TEXT;
  return m_localisationManager ? m_localisationManager->GetArrayEntry(key, index) : FALLBACK_TEXT;
}

std::string TextManager::GetRandom(const std::string& arrayKey) const {
  const int count = Count(arrayKey);
  // An empty or unknown array gives the same text that Get would, with the debug switch on or off,
  // and no index is drawn.
  if (count == 0) return DEBUG_TEST_MISSING_STRINGS ? DEBUG_MISSING_STRING_TEXT : FALLBACK_TEXT;
  return Get(arrayKey, Engine::Random::Range(0, count));
}

int TextManager::Count(const std::string& key) const {
  return m_localisationManager ? m_localisationManager->GetArrayCount(key) : 0;
}

std::vector<std::string> TextManager::GetAll(const std::string& key) const {
  return m_localisationManager ? m_localisationManager->GetArray(key) : std::vector<std::string>();
}

bool TextManager::Contains(const std::string& key) const {
  return m_localisationManager && m_localisationManager->ContainsKey(key);
}

void TextManager::SetCurrentLanguage(const std::string& languageId) {
  // Lets a language be set before Initialise has run.
  if (!m_localisationManager) m_localisationManager = std::make_unique<LocalisationManager>();
  m_localisationManager->SetLanguage(languageId);
}

std::string TextManager::GetCurrentLanguage() const {
  return m_localisationManager ? m_localisationManager->GetCurrentLanguage() : DEFAULT_LANGUAGE_ID;
}

}  // namespace ZQLocalisation::Localisation
