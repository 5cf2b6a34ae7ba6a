// The client A/B tests: the weighted walk, draws over many installs, what is stored and sent, and
// the asset's forms.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/TestWorld.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Random.h"
#include "server/ClientABTestSystem.h"
#include "settings/ClientABTestScriptable.h"
#include "settings/ServerInterface.h"

namespace {

using Engine::Log::Level;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::BucketClientAB;
using ZQGameSettings::Interface::ClientABTestScriptable;
using ZQServer::ClientAB::ClientABTest;
using ZQServer::ClientAB::ClientABTestSystem;

// Group i gets the client identifier "client-i", so position, identifier and letter can be
// matched: client-0 is A and client-1 is B.
ClientABTest MakeTest(std::string id, std::vector<float> weights, bool assign = true) {
  ClientABTest test;
  test.vantorID = std::move(id);
  test.assignPlayers = assign;
  for (size_t i = 0; i < weights.size(); ++i) test.groups.push_back({"client-" + std::to_string(i), weights[i]});
  return test;
}

TEST(ClientABTestSystem, TheWalkTakesTheFirstGroupWhoseRunningSumReachesR) {
  struct Case {
    std::vector<float> weights;
    float r;
    std::optional<std::string> clientID;
    const char* letter;
  };
  // With weights 1 and 3 the running sums are 1 and 4. A value of 1 still belongs to A because
  // reaching the sum is enough, while 1.0001 moves on to B. At 0 even a group of weight 0 is
  // taken, since its sum of 0 is already reached. Without groups there is no client identifier,
  // but the letter is still A.
  const Case cases[] = {
      {{1, 3}, 0, "client-0", "A"},     {{1, 3}, 1, "client-0", "A"},      {{1, 3}, 1.0001f, "client-1", "B"},
      {{1, 3}, 4, "client-1", "B"},     {{0, 0, 0}, 0, "client-0", "A"},   {{0, 2}, 0, "client-0", "A"},
      {{0, 2}, 0.5f, "client-1", "B"},  {{}, 0, std::nullopt, "A"},
  };
  for (const Case& c : cases) {
    std::string letter;
    EXPECT_EQ(ClientABTestSystem::WalkGroups(MakeTest("t", c.weights), c.r, letter), c.clientID) << c.r;
    EXPECT_EQ(letter, c.letter) << c.r;
  }
}

TEST(ClientABTestSystem, AboutAQuarterOfInstallsGetTheGroupOfWeightOne) {
  Engine::Testing::World world;
  const ClientABTest test = MakeTest("t", {1, 3});
  int first = 0;
  constexpr int INSTALLS = 4000;
  // A seed for each install makes the draws repeatable, so the count below does not vary from run
  // to run.
  for (int seed = 0; seed < INSTALLS; ++seed) {
    Engine::Random::InitState(seed);
    std::string letter;
    const std::optional<std::string> client = ClientABTestSystem::SelectGroupForTest(test, letter);
    EXPECT_EQ(client, letter == "A" ? "client-0" : "client-1");
    first += letter == "A";
  }
  // Weight 1 out of 4 should give about 1000 of 4000 installs; the tolerance is 100 either way.
  EXPECT_NEAR(first, INSTALLS / 4, INSTALLS / 40);
}

class Groups : public testing::Test {
 protected:
  // The draws are stored through the shared umbrella, so the save data is initialised and
  // registered there before any test assigns groups.
  void SetUp() override {
    saveData.Initialise(nullptr);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
  }
  // The asset must be in the server interface before Initialise(), because that call is where the
  // system takes it.
  void Use(std::vector<ClientABTest> tests) {
    auto asset = std::make_shared<ClientABTestScriptable>();
    asset->clientABTests = std::move(tests);
    serverInterface.m_clientAB = asset;
    system.Initialise(&serverInterface);
  }
  std::optional<std::string> Stored(const std::string& id) {
    return saveData.GetString(BucketClientAB::AB_TEST_GROUP, std::nullopt, id);
  }

  Engine::Testing::World world;
  ZQCore::SaveData::SaveDataManager saveData;
  ZQGameSettings::Interface::ServerInterface serverInterface;
  ClientABTestSystem system;
};

TEST_F(Groups, OnlyUndrawnNamedAssigningTestsAreDrawnStoredAndReturned) {
  saveData.SetString(BucketClientAB::AB_TEST_GROUP, "kept", "stored");
  // Each entry covers one rule: already stored, no name, assignment off, drawable, and no groups.
  // In "fresh" the first group has weight 0, so anything drawn above 0 gives B.
  Use({MakeTest("stored", {1}), MakeTest("", {1}), MakeTest("off", {1}, false), MakeTest("fresh", {0, 1}), MakeTest("empty", {})});
  const std::optional<Table> groups = system.AssignGroups();
  ASSERT_TRUE(groups);
  // The returned table holds letters for the server, while the save data holds client identifiers.
  EXPECT_EQ(*groups, (Table{{"fresh", "B"}, {"empty", "A"}}));
  EXPECT_EQ(Stored("fresh"), "client-1");
  EXPECT_EQ(Stored("stored"), "kept");
  EXPECT_EQ(Stored("off"), std::nullopt);
  EXPECT_EQ(Stored("empty"), std::nullopt) << "no group chosen: nothing stored";
  EXPECT_EQ(system.GetGroupIDFromTestID("fresh"), "client-1");
  // Drawn once: the next creation sends none of them again (an empty-group test is drawn again).
  EXPECT_EQ(system.AssignGroups(), (Table{{"empty", "A"}}));
}

// No value is expected here, which differs from an empty table.
TEST_F(Groups, NothingToDrawOrNoAssetGivesNone) {
  EXPECT_EQ(system.AssignGroups(), std::nullopt);
  Use({});
  EXPECT_EQ(system.AssignGroups(), std::nullopt);
  Use({MakeTest("off", {1}, false), MakeTest("", {1})});
  EXPECT_EQ(system.AssignGroups(), std::nullopt);
  system.Initialise(nullptr);
  EXPECT_EQ(system.AssignGroups(), std::nullopt) << "the asset taken earlier stays";
}

TEST(ClientABTestScriptable, ReadsTheGamesFormAndRefusesAnythingElse) {
  Engine::Testing::World world;
  const auto asset = ClientABTestScriptable::FromJson(
      R"({"clientABTests": [{"vantorID": "t", "groups": [{"clientID": "a", "weight": 1}, {"clientID": "b",
          "weight": 2.5}]}, {"assignPlayers": false, "vantorID": "u", "groups": []}]})",
      "test");
  ASSERT_TRUE(asset);
  ASSERT_EQ(asset->clientABTests.size(), 2u);
  // The first entry leaves out "assignPlayers", so this checks that the default is true.
  EXPECT_TRUE(asset->clientABTests[0].assignPlayers);
  EXPECT_EQ(asset->clientABTests[0].groups[1].clientID, "b");
  EXPECT_EQ(asset->clientABTests[0].groups[1].weight, 2.5f);
  EXPECT_FALSE(asset->clientABTests[1].assignPlayers);

  // The cases are empty text, a list at the top, an object where the list belongs, a test without
  // its name and a group without its weight. One bad entry refuses the whole asset.
  for (const char* bad : {"", "[]", R"({"clientABTests": {}})", R"({"clientABTests": [{"groups": []}]})",
                          R"({"clientABTests": [{"vantorID": "t", "groups": [{"clientID": "a"}]}]})"}) {
    EXPECT_EQ(ClientABTestScriptable::FromJson(bad, "bad"), nullptr) << bad;
  }
  world.ExpectLog(Level::Error, "ClientABTestScriptable: bad is not a list of client A/B tests");
  EXPECT_EQ(ClientABTestScriptable::Load("Configs/NoSuchTests"), nullptr);
  world.ExpectLog(Level::Error, "no asset Configs/NoSuchTests");
  const auto shipped = ClientABTestScriptable::Load("Configs/ClientABTests");
  ASSERT_TRUE(shipped);
  // An asset with an empty list loads successfully, unlike a missing one, which gives null.
  EXPECT_TRUE(shipped->clientABTests.empty());
}

}  // namespace
