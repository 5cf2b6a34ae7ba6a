/*
 * Declares which reply keys fill a consent record: the base document's mappings first, then the
 * "consents" list, whose elements declare their own table.
 */
#include "server/GDPRConsentRecord.h"

namespace ZQServer::Requests {

void GDPRConsentRecord::Element::AddMappings() {
  AddMapping("consent_id", &Element::consentID, true);
  AddMapping("status", &Element::status, true);
  AddMapping("device_time", &Element::deviceTime, true);
}

void GDPRConsentRecord::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("consents", &GDPRConsentRecord::consents);
}

}  // namespace ZQServer::Requests
