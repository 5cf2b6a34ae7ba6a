#pragma once
// The ad-impression adaptor: uploads one impression's revenue data and ignores the outcome.
#include <string>

#include "server/BaseServer.h"

namespace ZQServer::Requests {

class AdsServer : public BaseServer {
 public:
  AdsServer();

  // With the install's vendor id and the device time now, in epoch milliseconds.
  void SendMopubILRD(const std::string& jsonRepresentation, const std::string& uniqueID);
};

}  // namespace ZQServer::Requests
