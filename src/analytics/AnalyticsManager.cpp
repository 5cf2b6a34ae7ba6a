#include "analytics/AnalyticsManager.h"

#include <typeinfo>
#include <utility>

namespace ZQAnalytics::Analytics {

namespace {
bool OfClass(const AnalyticsManager::Open& schema, std::type_index schemaClass) {
  return schema && std::type_index(typeid(*schema)) == schemaClass;
}
}  // namespace

void AnalyticsManager::DoOnApplicationPause(bool paused) {
  if (paused) FlushSession();
}

void AnalyticsManager::FlushSession() {
  m_openSchemas.clear();
  m_openKeySchemas.clear();
}

void AnalyticsManager::AddOpenEvent(Open schema) {
  if (!schema) return;
  m_openSchemas.emplace(std::type_index(typeid(*schema)), std::move(schema));
}

int AnalyticsManager::AddOpenEventWithKey(Open schema) {
  if (!schema) return -1;
  if (m_openKeySchemas.contains(m_openSchemaKeyIndex)) return -1;
  int key = m_openSchemaKeyIndex++;
  m_openKeySchemas.emplace(key, std::move(schema));
  return key;
}

void AnalyticsManager::CloseOpenEvent(std::type_index schemaClass) { m_openSchemas.erase(schemaClass); }

void AnalyticsManager::CloseOpenEventWithKey(std::type_index schemaClass, int key) {
  auto found = m_openKeySchemas.find(key);
  if (found != m_openKeySchemas.end() && OfClass(found->second, schemaClass)) m_openKeySchemas.erase(found);
}

AnalyticsManager::Open AnalyticsManager::GetOpenOrJoinEvent(std::type_index schemaClass,
                                                            const OpenFactory& create) {
  auto found = m_openSchemas.find(schemaClass);
  if (found != m_openSchemas.end()) return found->second;
  if (!create) return nullptr;
  Open schema = create();
  if (schema) m_openSchemas[schemaClass] = schema;
  return schema;
}

AnalyticsManager::Open AnalyticsManager::GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key,
                                                                   const OpenFactory& create) {
  auto found = m_openKeySchemas.find(key);
  if (found != m_openKeySchemas.end() && OfClass(found->second, schemaClass)) return found->second;
  if (!create) return nullptr;
  Open schema = create();
  if (schema) m_openKeySchemas[key] = schema;
  return schema;
}

}  // namespace ZQAnalytics::Analytics
