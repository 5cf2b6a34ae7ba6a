#pragma once
// A record with an identity on the back end: the five identity keys and the date-based
// replacement rule of the object cache.
#include <cstdint>
#include <string>

#include "server/ServerObjectBase.h"

namespace ZQServer::Requests {

class ServerObjectDocument : public ServerObjectBase {
 public:
  std::string objectID;
  // The registry key of the record's class.
  std::string objectType;
  std::int64_t deletedOn = 0;
  std::int64_t createdOn = 0;
  std::int64_t updatedOn = 0;
  // Made locally and not yet known to the back end.
  bool isTempObject = false;

  // Yes against no cached record or one that is not a document; no when the cached document disables
  // overwriting; otherwise yes exactly when this updatedOn is greater.
  bool IsNewer(const ServerObjectBase* cached) const override;
  // Marks the document temporary, with `generatedID` and the object type its class is registered under.
  void Initialise(const std::string& generatedID) override;
  // Reads only the five identity keys.
  void ParseResponePartial(const Source& table, bool initEmptyArrays) override;
  std::string GetObjectID() const override { return objectID; }
  virtual bool DisableOverwriteCache() const { return false; }

 protected:
  // The five identity keys, none uploadable. Document classes run this first, then map their own.
  void AddMappings() override;
};

}  // namespace ZQServer::Requests
