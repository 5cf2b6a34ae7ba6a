#pragma once
// The five identity keys every sample document carries: its own id and type, and the same three
// times, each one that only fits 64 bits.
#include <gtest/gtest.h>

#include <string>

#include "server/ServerObjectDocument.h"

namespace ServerTest {

inline void ExpectSampleIdentity(const ZQServer::Requests::ServerObjectDocument& d, const std::string& id,
                                 const std::string& type) {
  EXPECT_EQ(d.objectID, id);
  EXPECT_EQ(d.objectType, type);
  EXPECT_EQ(d.deletedOn, 10000000001);
  EXPECT_EQ(d.createdOn, 10000000002);
  EXPECT_EQ(d.updatedOn, 10000000003);
}

}  // namespace ServerTest
