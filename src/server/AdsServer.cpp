/*
 * Builds the options for one upload from the caller's JSON and identifier plus two values read at
 * the moment of the call, then hands them to the endpoint wrapper with both remaining arguments
 * left empty.
 */
#include "server/AdsServer.h"

#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/TypeName.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

AdsServer::AdsServer() : BaseServer(Engine::FullTypeName<AdsServer>()) {}

void AdsServer::SendMopubILRD(const std::string& jsonRepresentation, const std::string& uniqueID) {
  AdsRequests::MopubILDROptions options(ZQCore::Utils::VendorID::get(), jsonRepresentation, uniqueID,
                                        ZQCore::Utils::TimeUtils::GetEpochTimeMills());
  options.cacheTimeOut = 0;
  AdsRequests::MopubILRD(options, {}, {});
}

}  // namespace ZQServer::Requests
