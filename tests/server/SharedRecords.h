#pragma once
// Helpers for the tests of the shared record classes: a world with the shared registrations run,
// and one table case per class read from its sample.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/TestWorld.h"
#include "core/utils/JSON.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"

namespace ServerTest {

class SharedRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ZQServer::Server::RegisterSharedServerObjects(); }

  template <class T>
  static std::shared_ptr<T> Read(std::string_view json) {
    auto record = std::make_shared<T>();
    record->ParseResponse(Data(json), true);
    return record;
  }

  Engine::Testing::World world;
};

// A sample read into a new record of the class; `check` looks at its fields.
struct SampleCase {
  const char* name;
  std::string_view json;
  std::function<std::shared_ptr<ZQServer::Requests::ServerObjectBase>()> make;
  std::function<void(const ZQServer::Requests::ServerObjectBase&)> check;
};

template <class T>
SampleCase Sample(const char* name, std::string_view json, std::function<void(const T&)> check) {
  return {name, json, [] { return std::make_shared<T>(); },
          [check](const ZQServer::Requests::ServerObjectBase& record) { check(dynamic_cast<const T&>(record)); }};
}

// Reads each sample, checks its fields, and that writing every mapped field gives the sample back,
// keys in the same order at every depth (the samples list them in declaration order).
inline void ExpectSamplesRead(const std::vector<SampleCase>& cases) {
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ZQCore::Json::Table sample = Data(c.json);
    ASSERT_FALSE(sample.empty());
    const auto record = c.make();
    record->ParseResponse(sample, true);
    c.check(*record);
    const ZQCore::Json::Table written = record->GenerateHashTable(false);
    EXPECT_EQ(written, sample);
    EXPECT_EQ(JSON::JsonEncode(ZQCore::Json::Value(written)), JSON::JsonEncode(ZQCore::Json::Value(sample)));
    EXPECT_TRUE(record->GenerateHashTable(true).empty()) << "nothing here is uploadable";
  }
}

}  // namespace ServerTest
