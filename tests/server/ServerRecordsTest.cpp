// The record operations the back-end client offers the rest of the game over its object cache.
#include <gtest/gtest.h>

#include "server/QueueFixture.h"
#include "engine/Statics.h"
#include "server/ServerObjectFactory.h"

namespace {

using namespace ServerTest;
using ZQServer::Requests::ServerObjectDocument;
using ZQServer::Server::ServerObjectFactory;

// Two empty classes with the same fields, so only the C++ type can tell a car from a theme in the
// typed lookup.
class CarRecord : public ServerObjectDocument {};
class ThemeRecord : public ServerObjectDocument {};

class ServerRecordsTest : public QueueFixture {};

TEST_F(ServerRecordsTest, CachedRecordsAreFoundByIdAndTypeAndRemoved) {
  Start();
  // Creating the record also gives it an id and puts it in the cache, so no exchange is needed.
  auto car = server->CreateServerObject<CarRecord>();
  ASSERT_NE(car, nullptr);
  ASSERT_FALSE(car->objectID.empty());

  EXPECT_EQ(server->GetObjectFromCache(car->objectID), car);
  EXPECT_EQ(server->GetObjectFromCache<CarRecord>(car->objectID), car);
  // An id that exists under another class gives null, just like an unknown id.
  EXPECT_EQ(server->GetObjectFromCache<ThemeRecord>(car->objectID), nullptr);
  EXPECT_EQ(server->GetObjectFromCache("no-such-id"), nullptr);

  server->RemoveServerObject(*car);
  EXPECT_EQ(server->GetObjectFromCache(car->objectID), nullptr);
}

TEST_F(ServerRecordsTest, AProjectTypeIsRegisteredAsAPlainDocument) {
  Start();
  server->RegisterProjectServerObject(nullptr, "garage_note");
  auto made = ServerObjectFactory::CreateInstance("garage_note");
  ASSERT_NE(made, nullptr);
  // The name is tied to the plain document class itself, so such records have no fields of their
  // own.
  EXPECT_EQ(ServerObjectFactory::GetRegisteredType("garage_note"), std::type_index(typeid(ServerObjectDocument)));
}

}  // namespace

namespace {

TEST(ServerAddresses, ABaseAddressAlwaysEndsInASlashAndIsResetBetweenTests) {
  using ZQServer::Server::Server;
  EXPECT_EQ(Server::LiveBaseAddress(), "");
  // One address lacks the final slash and the other has it. Both are stored with exactly one.
  Server::SetBaseAddresses("https://127.0.0.1:743", "https://127.0.0.1:743/");
  EXPECT_EQ(Server::LiveBaseAddress(), "https://127.0.0.1:743/");
  EXPECT_EQ(Server::TestBaseAddress(), "https://127.0.0.1:743/");
  // The addresses are static and outlive any server object. This reset clears them, so one test's
  // address cannot reach the next.
  Engine::Statics::ResetAll();
  EXPECT_EQ(Server::LiveBaseAddress(), "");
}

}  // namespace
