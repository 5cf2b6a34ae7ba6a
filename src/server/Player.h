#pragma once
// The back end's record of this installation's player. Nothing in it is uploadable: updates go
// through the player requests' options.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServerObjectDocument.h"

namespace ZQServer::Requests {

class Player : public ServerObjectDocument {
 public:
  static constexpr const char* QUORVO_PLAYER = "quorvo_player";
  static constexpr const char* REGULAR_PLAYER = "regular_player";
  static constexpr const char* GUEST_PLAYER = "guest_player";
  static constexpr const char* GHOST_PLAYER = "ghost_player";

  // Where the player came from.
  class Acquisition : public ServerObjectBase {
   public:
    std::string status;
    std::string source;
    std::string sourceHash;
    std::string campaign;
    std::string campaignHash;

   protected:
    void AddMappings() override;
  };

  std::string country;
  std::string pushNotificationToken;
  std::string status;
  std::int64_t lastActive = 0;
  std::string playerType;
  Array<std::shared_ptr<Acquisition>> acquisition;
  bool recordAnalytics = false;
  std::string advertisingID;  // the MD5 of the upper-cased advertising identifier
  std::string vendorID;
  bool pristinePlayer = false;
  std::string facebookBusinessToken;
  std::string adjustID;
  bool reinstall = false;

 protected:
  void AddMappings() override;
};

}  // namespace ZQServer::Requests
