/*
 * Turns each call into an endpoint request whose failure, fresh reply and cached reply come back
 * through ToDelegate. The balance request takes its cache age from the caller and carries this
 * adaptor's request group, while the currency request uses a cache time of zero and sets no group.
 */
#include "server/BankServer.h"

#include "engine/TypeName.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"
#include "server/AdaptorHelpers.h"

namespace ZQServer::Requests {

using ZQCore::Json::Table;

BankServer::BankServer(IDelegate* del) : BaseServer(Engine::FullTypeName<BankServer>()), m_delegate(del) {}

void BankServer::GetBank(int32_t cacheTime) {
  BaseOptions options;
  options.cacheTimeOut = cacheTime;
  options.requestGroupId = m_requestGroupId;
  Economy::GetBank(options, SearchFor<Bank>(), {SearchFor<Bank>()},
                   ToDelegate(m_delegate, [](IDelegate& d, const Table&) { d.GetBankFail(); }),
                   ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetBankSuccess(std::move(h)); }),
                   ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetBankCacheSuccess(std::move(h)); }));
}

void BankServer::GetCurrencies() {
  BaseOptions options;
  options.cacheTimeOut = 0;
  // The records are taken out of the reply here, so the delegate gets a plain list instead of the
  // handler. The callback is a named value because it fills both success positions below.
  auto answered =
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetCurrenciesSuccess(HitsByPosition<Currency>(h)); });
  Economy::GetCurrencies(options, SearchFor<Currency>(),
                         ToDelegate(m_delegate, [](IDelegate& d, const Table&) { d.GetCurrenciesFail(); }), answered,
                         answered);
}

}  // namespace ZQServer::Requests
