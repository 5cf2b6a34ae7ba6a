/*
 * Sends one request with three callbacks, in the order failure, fresh reply, cached reply. All go
 * through ToDelegate, so a reply that comes after the adaptor is destroyed reaches nobody.
 */
#include "server/CrossPromotionServer.h"

#include "engine/TypeName.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

CrossPromotionServer::CrossPromotionServer(IDelegate* del)
    : BaseServer(Engine::FullTypeName<CrossPromotionServer>()), m_delegate(del) {}

void CrossPromotionServer::GetCrossPromotion(int32_t cacheTimeout) {
  BaseOptions options;
  options.cacheTimeOut = cacheTimeout;
  // The failure's table is dropped: the delegate learns that the request failed, not why.
  CrossPromotionRequest::RequestCrossPromotion(
      options, ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.GetCrossPromotionFailed(); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetCrossPromotionSuccess(std::move(h)); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetCrossPromotionCache(std::move(h)); }));
}

}  // namespace ZQServer::Requests
