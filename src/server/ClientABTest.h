#pragma once
// A client A/B test as the game authors it: its groups are drawn by weight when the player is created.
#include <string>
#include <vector>

namespace ZQServer::ClientAB {

struct ClientABTestGroup {
  std::string clientID;  // what the game reads for players in this group
  float weight = 0;      // relative share of new players
};

struct ClientABTest {
  bool assignPlayers = true;  // new players are drawn into a group
  std::string vantorID;       // the test's identifier, sent to the back end with the group letter
  std::vector<ClientABTestGroup> groups;
};

}  // namespace ZQServer::ClientAB
