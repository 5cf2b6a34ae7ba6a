#pragma once
// Record classes and a fixture for the reply and object cache tests: the documents of TestRecords.h
// registered under their object types, a settings document, and a record that depends on others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/TestWorld.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"

namespace ServerTest {

class Settings : public ServerObjectDocument {
 public:
  std::string motd;

 protected:
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("motd", &Settings::motd);
  }
};

// Needs the records named in "cars" to be answered from the cache.
class Garage : public ServerObjectDocument {
 public:
  Array<std::string> cars;

  std::vector<std::string> GetCacheDependecies() override {
    Populate();
    return cars.value_or(std::vector<std::string>());
  }

 protected:
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("cars", &Garage::cars);
  }
};

class CacheFixture : public ::testing::Test {
 protected:
  using Handler = std::shared_ptr<ZQServer::Server::ResponseObjectHandler>;
  using ServerCache = ZQServer::Server::ServerCache;

  void SetUp() override {
    using ZQServer::Server::ServerObjectFactory;
    ServerObjectFactory::RegisterType<Note>("note");
    ServerObjectFactory::RegisterType<SubNote>("sub_note");
    ServerObjectFactory::RegisterType<Bank>("bank");
    ServerObjectFactory::RegisterType<Settings>("game");
    ServerObjectFactory::RegisterType<Garage>("garage");
    ServerObjectFactory::RegisterType<Locked>("locked");
  }

  // A handler built from a "resources" table written as JSON.
  Handler Reply(std::string_view resourcesJson) {
    return std::make_shared<ZQServer::Server::ResponseObjectHandler>(Data(resourcesJson), cacheOwner);
  }

  // A record made as a reply makes it, cached under key.
  std::shared_ptr<ServerObjectDocument> Put(const std::string& key, std::string_view recordJson) {
    auto record = ZQServer::Server::ServerObjectFactory::CreateInstance(
        *Data(recordJson).Find("object_type")->AsText());
    record->ParseResponse(Data(recordJson), true);
    cache.SetObject(key, record);
    return record;
  }

  std::string TitleOf(const std::shared_ptr<ServerObjectBase>& record) const {
    const auto note = std::dynamic_pointer_cast<Note>(record);
    return note ? note->title : "<none>";
  }

  Engine::Testing::World world;
  ZQServer::Server::Server server;
  // Owned as the back-end client owns it: its answers hold it weakly.
  std::shared_ptr<ServerCache> cacheOwner = std::make_shared<ServerCache>(&server);
  ServerCache& cache = *cacheOwner;
};

}  // namespace ServerTest
