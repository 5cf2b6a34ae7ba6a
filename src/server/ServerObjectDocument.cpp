/*
 * Gives a record its identity fields and the date rule that decides whether it replaces a cached
 * copy. The partial read fills just the identity keys and leaves the rest to Populate. A locally
 * made document gets its ID and type from Initialise instead of a reply.
 */
#include "server/ServerObjectDocument.h"

#include <array>
#include <string_view>
#include <typeinfo>

#include "server/ServerObjectFactory.h"

namespace ZQServer::Requests {
namespace {

// Each key must also be mapped in AddMappings, because ParseResponseForKeys skips unmapped keys.
constexpr std::array<std::string_view, 5> kIdentityKeys = {"object_id", "object_type", "deleted_on", "created_on",
                                                           "updated_on"};

}  // namespace

void ServerObjectDocument::AddMappings() {
  AddMapping("object_id", &ServerObjectDocument::objectID);
  AddMapping("object_type", &ServerObjectDocument::objectType);
  AddMapping("deleted_on", &ServerObjectDocument::deletedOn);
  AddMapping("created_on", &ServerObjectDocument::createdOn);
  AddMapping("updated_on", &ServerObjectDocument::updatedOn);
}

bool ServerObjectDocument::IsNewer(const ServerObjectBase* cached) const {
  const auto* document = dynamic_cast<const ServerObjectDocument*>(cached);
  if (!document) return true;
  if (document->DisableOverwriteCache()) return false;
  // Equal dates keep the cached document: 100 against 100 answers false.
  return updatedOn > document->updatedOn;
}

void ServerObjectDocument::Initialise(const std::string& generatedID) {
  isTempObject = true;
  objectID = generatedID;
  // typeid(*this) names the most derived class; an unregistered class gets an empty type.
  objectType = Server::ServerObjectFactory::GetObjectType(typeid(*this)).value_or(std::string());
}

void ServerObjectDocument::ParseResponePartial(const Source& table, bool initEmptyArrays) {
  ParseResponseForKeys(table, kIdentityKeys, initEmptyArrays);
}

}  // namespace ZQServer::Requests
