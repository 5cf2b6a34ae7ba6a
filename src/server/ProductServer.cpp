/*
 * Requests the product catalogue and passes its fresh answer, cached answer or failure to the
 * delegate as three separate calls.
 */
#include "server/ProductServer.h"

#include "engine/TypeName.h"
#include "server/AdaptorHelpers.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

ProductServer::ProductServer(IDelegate* del) : BaseServer(Engine::FullTypeName<ProductServer>()), m_delegate(del) {}

void ProductServer::GetProducts(int32_t cacheTime) {
  ProductRequests::GetProductsOptions options;
  options.cacheTimeOut = cacheTime;
  options.requestGroupId = m_requestGroupId;
  // Products are the main search, with categories and special offers as the helpers beside them.
  // The callbacks follow in the order error, success, cache.
  ProductRequests::GetProducts(
      options, SearchFor<Product>(), {SearchFor<ProductCategory>(), SearchFor<ProductSpecialOffer>()},
      ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.GetProductsFail(); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetProductsSuccess(std::move(h)); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetProductsCacheSuccess(std::move(h)); }));
}

}  // namespace ZQServer::Requests
