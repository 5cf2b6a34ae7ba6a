/*
 * Requests the remote settings and turns each outcome, a failure, a fresh reply or a cached one,
 * into its own delegate call.
 */
#include "server/GameSettingsServer.h"

#include "engine/TypeName.h"
#include "server/EndpointRequests.h"

namespace ZQServer::Requests {

GameSettingsServer::GameSettingsServer(IDelegate* del)
    : BaseServer(Engine::FullTypeName<GameSettingsServer>()), m_delegate(del) {}

void GameSettingsServer::GetGameSettings(int32_t cacheTimeout) {
  BaseOptions options;
  options.cacheTimeOut = cacheTimeout;
  // The error table is dropped, so the delegate learns that the request failed but not why.
  GameSettingsRequest::RequestGameSettings(
      options, ToDelegate(m_delegate, [](IDelegate& d, const ZQCore::Json::Table&) { d.GetGameSettingsFail(); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetGameSettingsSuccess(std::move(h)); }),
      ToDelegate(m_delegate, [](IDelegate& d, Handler h) { d.GetGameSettingsCache(std::move(h)); }));
}

}  // namespace ZQServer::Requests
