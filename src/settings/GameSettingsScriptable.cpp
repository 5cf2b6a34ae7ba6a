/*
 * Reads the default settings asset on the first request and keeps the result, so later calls share
 * one document without loading again.
 */
#include "settings/GameSettingsScriptable.h"

#include <optional>

#include "core/utils/JSON.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "settings/GameSettings.h"

namespace ZQGameSettings::Interface {

std::shared_ptr<GameSettings::GameSettings> GameSettingsScriptable::gameSettings() {
  if (m_read) return m_gameSettings;
  // Set before loading so that a failure counts as read too: the error is logged once, and later
  // calls do not retry.
  m_read = true;
  const std::optional<std::string> text = Engine::Resources::LoadText(m_resourcePath);
  if (!text) {
    Engine::Log::Error("default settings asset " + m_resourcePath + " is missing; the built-in settings are used");
    return nullptr;
  }
  bool success = false;
  const ZQCore::Json::Value value = JSON::JsonDecode(*text, success);
  const ZQCore::Json::Table* table = success ? value.AsTable() : nullptr;
  if (!table) {
    Engine::Log::Error("default settings asset " + m_resourcePath +
                       " is not a settings table; the built-in settings are used");
    return nullptr;
  }
  // Parsing over a constructed document lets keys the asset omits keep their built-in values.
  auto settings = std::make_shared<GameSettings::GameSettings>();
  settings->ParseResponse(*table, true);
  m_gameSettings = std::move(settings);
  return m_gameSettings;
}

}  // namespace ZQGameSettings::Interface
