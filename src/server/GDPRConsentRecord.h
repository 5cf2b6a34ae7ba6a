#pragma once
// The player's consent decisions, a helper object of the player reply. Only an element's three keys
// are uploadable, so a whole record uploads nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "server/ServerObjectDocument.h"

namespace ZQServer::Requests {

class GDPRConsentRecord : public ServerObjectDocument {
 public:
  // One consent decision.
  class Element : public ServerObjectBase {
   public:
    std::string consentID;  // the consent's version or id
    // The client writes "consented" or "refused"; the back end may also send "admin_revoked".
    std::string status;
    std::int64_t deviceTime = 0;

   protected:
    void AddMappings() override;
  };

  Array<std::shared_ptr<Element>> consents;

 protected:
  void AddMappings() override;
};

}  // namespace ZQServer::Requests
