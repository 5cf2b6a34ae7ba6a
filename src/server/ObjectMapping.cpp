#include "server/ObjectMapping.h"

#include "engine/Statics.h"

namespace ZQServer::Server {
namespace {

struct Tables {
  std::unordered_map<std::type_index, std::unique_ptr<MappingTable>> byType;
};

Tables& TheTables() {
  static auto* tables = new Tables();  // leaked on purpose: no work in static destructors
  return *tables;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text: return "text";
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Long: return "long";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::RawTable: return "raw table";
    case FieldKind::Record: return "record";
    case FieldKind::Array: return "array";
    case FieldKind::Dictionary: return "dictionary";
  }
  return "?";
}

const MapObject* MappingTable::Find(std::string_view key) const noexcept {
  for (const MapObject& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool ServerObjectMappings::CreateNewType(std::type_index type) {
  Tables& tables = TheTables();
  if (tables.byType.empty()) {
    Engine::Statics::RegisterReset(&tables, [] { TheTables().byType.clear(); });
  }
  return tables.byType.try_emplace(type, std::make_unique<MappingTable>()).second;
}

void ServerObjectMappings::AddMapping(std::type_index type, std::string serverKey,
                                      std::unique_ptr<const FieldAccess> field, bool uploadable) {
  Tables& tables = TheTables();
  const auto it = tables.byType.find(type);
  if (it == tables.byType.end() || !field) return;
  // The accessor lives on the heap, in the table or in `field`, until this call ends.
  const FieldAccess& access = *field;
  MappingTable& table = *it->second;
  if (!table.Find(serverKey)) table.entries_.push_back({std::move(serverKey), std::move(field), uploadable});
  access.BuildNestedTables();
}

bool ServerObjectMappings::HasTable(std::type_index type) { return GetTable(type) != nullptr; }

const MappingTable* ServerObjectMappings::GetTable(std::type_index type) {
  const Tables& tables = TheTables();
  const auto it = tables.byType.find(type);
  return it == tables.byType.end() ? nullptr : it->second.get();
}

const MapObject* ServerObjectMappings::GetValue(std::type_index type, std::string_view serverKey) {
  const MappingTable* table = GetTable(type);
  return table ? table->Find(serverKey) : nullptr;
}

bool ServerObjectMappings::GetUploadable(std::type_index type, std::string_view serverKey) {
  const MapObject* mapping = GetValue(type, serverKey);
  return mapping && mapping->uploadable;
}

std::vector<std::string> ServerObjectMappings::GetKeys(std::type_index type) {
  std::vector<std::string> keys;
  if (const MappingTable* table = GetTable(type)) {
    keys.reserve(table->size());
    for (const MapObject& entry : table->entries()) keys.push_back(entry.key);
  }
  return keys;
}

}  // namespace ZQServer::Server
