#pragma once
// The game's client A/B tests, authored as a JSON asset:
//   {"clientABTests": [{"assignPlayers": true, "vantorID": "id", "groups": [{"clientID": "a", "weight": 1}]}]}
// "assignPlayers" may be left out (true). Main thread.
#include <memory>
#include <string_view>
#include <vector>

#include "server/ClientABTest.h"

namespace ZQGameSettings::Interface {

class ClientABTestScriptable {
 public:
  std::vector<ZQServer::ClientAB::ClientABTest> clientABTests;

  // None, with an error logged, when the asset is missing or is not of the form above.
  static std::shared_ptr<const ClientABTestScriptable> Load(std::string_view resourcePath);
  static std::shared_ptr<const ClientABTestScriptable> FromJson(std::string_view text, std::string_view what);
};

}  // namespace ZQGameSettings::Interface
