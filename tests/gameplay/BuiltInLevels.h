/*
 * Loads the cache JSON as a resource, decodes it, and builds a record whose objects are found by
 * id. The order document is resolved first, then the ids it lists one after another, so positions
 * in the result match the order. A missing or unreadable cache is reported as a non-fatal failure
 * and gives a set without an order or levels, so callers have to check before they index.
 */
#pragma once
// The shipped cache's level documents in the order document's order, decoded as the game's cache
// decodes them; a test world must exist.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonCodec.h"
#include "engine/Resources.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "settings/LevelDocuments.h"

namespace GameTest {

inline constexpr const char* SHIPPED_CACHE_JSON = "Configs/nimba_cache.json";
inline constexpr const char* LEVEL_ORDER_ID = "level-order";

struct BuiltInLevelSet {
  std::shared_ptr<SwervixServerObject::LevelOrder> order;
  std::vector<std::shared_ptr<SwervixServerObject::Level>> levels;  // in the order's order; none for a missing id
};

inline BuiltInLevelSet LoadBuiltInLevels() {
  ProjectServerInterface game;
  ZQServer::Server::Server::RegisterServerObjects(&game);
  BuiltInLevelSet set;
  const std::optional<std::string> text = Engine::Resources::LoadText(SHIPPED_CACHE_JSON);
  if (!text) {
    ADD_FAILURE() << "no " << SHIPPED_CACHE_JSON;
    return set;
  }
  bool parsed = false;
  const ZQCore::Json::Value form = ZQCore::Json::Decode(*text, ZQCore::Json::kSerializerRules, parsed);
  if (!parsed || !form.IsTable()) {
    ADD_FAILURE() << SHIPPED_CACHE_JSON << " is not a JSON table";
    return set;
  }
  std::vector<std::string> skipped;
  ZQServer::Server::ServerCache::CacheSerializer record =
      ZQServer::Server::ServerCache::RecordFromJSON(*form.AsTable(), skipped);
  EXPECT_EQ(skipped, std::vector<std::string>{});
  // Gives null for an unknown id or an empty entry. Populate runs before the object is handed out,
  // so callers get it ready to read.
  auto document = [&record](const std::string& id) -> ZQServer::Server::ServerCache::Document {
    const ZQServer::Server::ServerCache::Document* found = record.cacheObjects.Find(id);
    if (!found || !*found) return nullptr;
    (*found)->Populate();
    return *found;
  };
  set.order = std::dynamic_pointer_cast<SwervixServerObject::LevelOrder>(document(LEVEL_ORDER_ID));
  if (!set.order || !set.order->orderedLevelIDs) return set;
  for (const std::string& id : *set.order->orderedLevelIDs) {
    // A document of another type also becomes null here instead of being dropped, which keeps
    // index i on the i-th id.
    set.levels.push_back(std::dynamic_pointer_cast<SwervixServerObject::Level>(document(id)));
  }
  return set;
}

}  // namespace GameTest
