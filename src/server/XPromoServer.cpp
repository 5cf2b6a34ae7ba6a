/*
 * Sends the cross-promotion query and forwards its failure, its success or a cached reply to the
 * delegate given at construction, which is held as a raw pointer and not owned.
 */
#include "server/XPromoServer.h"

#include "engine/TypeName.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

XPromoServer::XPromoServer(IDelegate* del) : BaseServer(Engine::FullTypeName<XPromoServer>()), m_delegate(del) {}

void XPromoServer::GetXPromo(const std::string& quorvoSDKVersion) {
  XPromoRequest::XPromoOptions options(quorvoSDKVersion);
  options.cacheTimeOut = 0;
  // The failure's table is dropped, so the delegate learns only that the query failed.
  XPromoRequest::RequestXPromo(
      options, ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.GetXPromoFromServerFail(); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetXPromoFromServerSuccess(std::move(h)); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetXPromoCacheFromServer(std::move(h)); }));
}

}  // namespace ZQServer::Requests
