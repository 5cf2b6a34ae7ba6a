/*
 * Relays text lookups and language changes to the text manager, which holds the current language;
 * this entry stores nothing but the pointer.
 */
#pragma once
// The facade's localisation entry.
#include <string>

#include "core/localisation/TextManager.h"
#include "core/umbrella/MissingManager.h"

namespace ZQCore {

class LocalisationAccess {
 public:
  using TextManager = ZQLocalisation::Localisation::TextManager;

  // The lambda returns by value, so the caller gets its own string even if Get answers with a
  // reference.
  std::string GetLocalisedString(const std::string& key) {
    return Detail::ForwardPresent(textManager, "LocalisationAccess.GetLocalisedString",
                                  [&](TextManager& text) { return text.Get(key); });
  }
  // The language string goes on unchanged, with no check or mapping here.
  void SetCurrentLanguage(const std::string& deviceLanguage) {
    Detail::ForwardPresent(textManager, "LocalisationAccess.SetCurrentLanguage",
                           [&](TextManager& text) { text.SetCurrentLanguage(deviceLanguage); });
  }
  std::string GetCurrentLanguage() {
    return Detail::ForwardPresent(textManager, "LocalisationAccess.GetCurrentLanguage",
                                  [](TextManager& text) { return text.GetCurrentLanguage(); });
  }

 private:
  friend class Umbrella;

  TextManager* textManager = nullptr;
};

}  // namespace ZQCore
