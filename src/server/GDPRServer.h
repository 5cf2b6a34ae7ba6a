#pragma once
// The consent adaptor: uploads one consent decision and ignores the outcome.
#include <cstdint>
#include <string>

#include "server/BaseServer.h"

namespace ZQServer::Requests {

class GDPRServer : public BaseServer {
 public:
  GDPRServer();

  // `time`: the device time of the decision, in epoch milliseconds.
  void UpdateGDPRAgreed(const std::string& version, bool agreed, int64_t time);
  void UpdatePrivacyPolicyAgreed(const std::string& version, bool agreed, int64_t time);

 private:
  void SendUpdatedGDPRAgreed(const std::string& version, bool agreed, int64_t time);
};

}  // namespace ZQServer::Requests
