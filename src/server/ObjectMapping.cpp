/*
 * Keeps one mapping table per record type in a single process-wide map, which every static method
 * here reaches through the same accessor. A type must get its empty table first; declarations then
 * fill it, and lookups walk its entries in declaration order. Reply keys and persisted fields sit
 * in separate lists but share one set of names. There is no locking, as the map belongs to the
 * main thread.
 */
#include "server/ObjectMapping.h"

#include <algorithm>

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
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // when a new kind lacks a name.
  return "?";
}

// The pointer leads into the entry vector, so adding another mapping to this table can invalidate
// it.
const MapObject* MappingTable::Find(std::string_view key) const noexcept {
  for (const MapObject& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

bool MappingTable::Declares(std::string_view name) const noexcept {
  if (Find(name)) return true;
  return std::any_of(persisted_.begin(), persisted_.end(), [name](const MapObject& entry) { return entry.key == name; });
}

bool ServerObjectMappings::CreateNewType(std::type_index type) {
  Tables& tables = TheTables();
  // Testing for emptiness, not for a first call, registers the reset again when a type is added
  // after the map was cleared.
  if (tables.byType.empty()) {
    Engine::Statics::RegisterReset(&tables, [] { TheTables().byType.clear(); });
  }
  // An existing table is left untouched, and the new empty one is discarded.
  return tables.byType.try_emplace(type, std::make_unique<MappingTable>()).second;
}

void ServerObjectMappings::Declare(std::type_index type, std::string name, std::unique_ptr<const FieldAccess> field,
                                   bool uploadable, bool persisted) {
  Tables& tables = TheTables();
  const auto it = tables.byType.find(type);
  // A type without a table or a null accessor ends the call quietly, before any nested table is
  // built.
  if (it == tables.byType.end() || !field) return;
  // The accessor lives on the heap, in the table or in `field`, until this call ends.
  const FieldAccess& access = *field;
  MappingTable& table = *it->second;
  // If "status" is declared twice, the second accessor is not stored, whichever of the two lists
  // holds the first.
  if (!table.Declares(name)) {
    (persisted ? table.persisted_ : table.entries_).push_back({std::move(name), std::move(field), uploadable});
  }
  // This can add types to the map and rehash it, so `it` must not be used afterwards. The tables
  // sit behind pointers and don't move.
  access.BuildNestedTables();
}

void ServerObjectMappings::AddMapping(std::type_index type, std::string serverKey,
                                      std::unique_ptr<const FieldAccess> field, bool uploadable) {
  Declare(type, std::move(serverKey), std::move(field), uploadable, false);
}

void ServerObjectMappings::AddPersistedField(std::type_index type, std::string name,
                                             std::unique_ptr<const FieldAccess> field) {
  Declare(type, std::move(name), std::move(field), false, true);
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

// False also covers a type without a table and an unknown key.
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
