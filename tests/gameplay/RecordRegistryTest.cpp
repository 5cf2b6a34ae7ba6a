// The game's record types come first, then the shared ones, in the registry's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "gameplay/ProjectServerInterface.h"
#include "server/Server.h"
#include "server/ServerObjectFactory.h"
#include "settings/LevelDocuments.h"

namespace {

TEST(RecordRegistryTest, TheGamesThreeDocumentsPrecedeTheTwentyOneSharedOnes) {
  Engine::Testing::World world;
  ProjectServerInterface game;
  // Takes the game's interface so that its own types can be entered before the shared ones.
  ZQServer::Server::Server::RegisterServerObjects(&game);
  using ZQServer::Server::ServerObjectFactory;
  // Compares the complete list, 3 types and then 21, so a missing, doubled or moved entry fails. A
  // new record type has to be added here in its exact place.
  EXPECT_EQ(ServerObjectFactory::GetRegisteredObjectTypes(),
            (std::vector<std::string>{"swervix_level", "level_order", "quest", "player", "game", "product", "bank",
                                      "currency", "product_category", "inventory_item", "base_inventory",
                                      "inventory_group", "inventory_item_category", "purchase_rule", "item_rarity",
                                      "mutation_history_data", "product_special_offer", "consume_response_operation",
                                      "cross_promotion_ad", "cross_promotion_location", "xpromo_struct",
                                      "xpromo_creative", "xpromo_predict_creative", "gdpr_consent_record"}));
  // Looks up both directions: from the class to its name, and below from a name to a new object.
  // The cast shows that the object really is the game's own class and not just some base record.
  EXPECT_EQ(ServerObjectFactory::GetObjectType<SwervixServerObject::Level>(), "swervix_level");
  EXPECT_NE(std::dynamic_pointer_cast<SwervixServerObject::Quest>(ServerObjectFactory::CreateInstance("quest")), nullptr);
}

}  // namespace
