/*
 * Draws a group by weight for each configured test that has none stored yet, and splits the result
 * in two: the letter goes into the returned table, the client id into save data under the test's
 * identifier. That stored id is what prevents a second draw and what GetGroupIDFromTestID reads.
 * Initialise has to run first, since AssignGroups returns none without the asset.
 */
#include "server/ClientABTestSystem.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Random.h"
#include "settings/ServerInterface.h"

namespace ZQServer::ClientAB {

using ZQCore::SaveData::BucketClientAB;

void ClientABTestSystem::Initialise(ZQGameSettings::Interface::ServerInterface* iDelegate) {
  if (iDelegate) m_clientAB = iDelegate->GetClientAB();
}

std::optional<ZQCore::Json::Table> ClientABTestSystem::AssignGroups() {
  if (!m_clientAB) return std::nullopt;
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  ZQCore::Json::Table groups;
  for (const ClientABTest& test : m_clientAB->clientABTests) {
    if (test.vantorID.empty()) continue;
    const std::optional<std::string> stored = core.GetString(BucketClientAB::AB_TEST_GROUP, std::nullopt, test.vantorID);
    // A stored but empty client id counts as not drawn, so such a test is drawn again.
    if (stored && !stored->empty()) continue;
    if (!test.assignPlayers) continue;
    std::string letter;
    const std::optional<std::string> clientID = SelectGroupForTest(test, letter);
    groups.Set(test.vantorID, ZQCore::Json::Value(letter));
    // A test without groups chooses none: nothing to keep for it.
    if (clientID) core.SetString(BucketClientAB::AB_TEST_GROUP, *clientID, test.vantorID);
  }
  if (groups.empty()) return std::nullopt;
  return groups;
}

std::optional<std::string> ClientABTestSystem::SelectGroupForTest(const ClientABTest& test, std::string& groupID) {
  float total = 0;
  // Adds the weights in the same order as WalkGroups, so both reach the same float sum and a draw
  // equal to the total still lands in a group.
  for (const ClientABTestGroup& group : test.groups) total += group.weight;
  return WalkGroups(test, Engine::Random::Range(0.0f, total), groupID);
}

// With weights 1 and 3, an r of 1 chooses "A" because 1 <= 1, and an r of 1.5 chooses "B" because
// the sum is then 4. A first group of weight 0 is chosen only when r is exactly 0.
std::optional<std::string> ClientABTestSystem::WalkGroups(const ClientABTest& test, float r, std::string& groupID) {
  float sum = 0;
  char letter = 'A';
  for (const ClientABTestGroup& group : test.groups) {
    sum += group.weight;
    if (r <= sum) {
      groupID = std::string(1, letter);
      return group.clientID;
    }
    ++letter;
  }
  // Reached when r lies above the full sum or there are no groups. The letter is then one past the
  // last group: "C" after two groups, "A" for none.
  groupID = std::string(1, letter);
  return std::nullopt;
}

std::optional<std::string> ClientABTestSystem::GetGroupIDFromTestID(const std::string& testID) {
  if (testID.empty()) return std::nullopt;
  return ZQCore::Umbrella::Core().GetString(BucketClientAB::AB_TEST_GROUP, std::nullopt, testID);
}

}  // namespace ZQServer::ClientAB
