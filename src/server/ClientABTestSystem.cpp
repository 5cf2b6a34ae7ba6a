#include "server/ClientABTestSystem.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQServer::ClientAB {

std::optional<std::string> ClientABTestSystem::GetGroupIDFromTestID(const std::string& testID) {
  if (testID.empty()) return std::nullopt;
  return ZQCore::Umbrella::Core().GetString(ZQCore::SaveData::BucketClientAB::AB_TEST_GROUP, std::nullopt,
                                            testID);
}

}  // namespace ZQServer::ClientAB
