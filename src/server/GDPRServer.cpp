/*
 * Turns one consent decision into a single-element list and passes it to the GDPR update request.
 * Both public updates share one private method, so nothing but the version text tells a privacy
 * policy decision from a GDPR one.
 */
#include "server/GDPRServer.h"

#include <memory>

#include "engine/TypeName.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

GDPRServer::GDPRServer() : BaseServer(Engine::FullTypeName<GDPRServer>()) {}

void GDPRServer::UpdateGDPRAgreed(const std::string& version, bool agreed, int64_t time) {
  SendUpdatedGDPRAgreed(version, agreed, time);
}

void GDPRServer::UpdatePrivacyPolicyAgreed(const std::string& version, bool agreed, int64_t time) {
  SendUpdatedGDPRAgreed(version, agreed, time);
}

void GDPRServer::SendUpdatedGDPRAgreed(const std::string& version, bool agreed, int64_t time) {
  auto element = std::make_shared<GDPRConsentRecord::Element>();
  element->consentID = version;
  // Only a plain yes or no is written here, never "admin_revoked".
  element->status = agreed ? "consented" : "refused";
  element->deviceTime = time;
  GDPR::Update(GDPR::GDPROptions({element}), {}, {}, {});
}

}  // namespace ZQServer::Requests
