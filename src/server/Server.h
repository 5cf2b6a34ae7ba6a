#pragma once
// The back-end client: chooses the environment, keeps the queue of requests by request key, answers
// from the object cache when it may, signs and sends the rest, decodes replies off the main thread,
// applies the back end's fixed status codes, retries, freezes, and tells every caller the outcome.
// Everything runs on the main thread but the two decodes of each reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "core/services/IServer.h"
#include "core/utils/WaitForThreadedTask.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "server/AuthDetails.h"
#include "server/OrderedMap.h"
#include "server/Request.h"
#include "server/ServerCache.h"
#include "server/ServerObjectDocument.h"

namespace ZQServer::Server {

class ServerCache;
class ResponseObjectHandler;

enum class ServerEnviromentID : int32_t { UNKNOWN = 0, STAGING = 1, UAT = 2, LIVE = 3, NUM = 4 };

class Server : public ZQCore::Services::IServer {
 public:
  using Item = std::shared_ptr<QueueItem>;

  static constexpr int32_t NO_CODE_RETURNED = -1;
  static constexpr int32_t NOTHING = 0;
  static constexpr int32_t REQUEST_SUCCESS = 200;
  static constexpr int32_t CREATE_SUCCESS = 201;
  static constexpr int32_t PROCESSING = 202;
  static constexpr int32_t UPDATE_SUCCESS = 203;
  static constexpr int32_t AUTH_SUCCESS = 205;
  static constexpr int32_t UNAUTHORIZED = 401;
  static constexpr int32_t FORBIDDEN = 403;
  static constexpr int32_t NOT_FOUND = 404;
  static constexpr int32_t CONFLICT = 409;
  static constexpr int32_t LIVE_REDIRECT_ERROR = 421;
  static constexpr int32_t LOCKED = 423;
  static constexpr int32_t FAILED_DEPENDENCY = 424;
  static constexpr int32_t VERSION_ERROR = 426;
  static constexpr int32_t SOFT_SERVER_MAINTENANCE = 428;
  static constexpr int32_t MAINTENANCE_ERROR = 503;
  static constexpr int32_t REQUEST_TIMEOUT = -100;
  static constexpr int32_t NETWORK_LOSS = -101;
  static constexpr int32_t MAX_RETRIES = 2;
  static constexpr double QUEUE_REFRESH_TIME = 0.5;
  static constexpr double PAUSE_SECONDS = 30;  // 202, and 421 with a player
  static constexpr const char* INSTALLED_ON_VERSION_KEY = "installed_on_version_key";
  static constexpr const char* ENVIRONMENT_KEY = "currentServerEnviroment";
  static constexpr const char* DIFF_VERSIONS_RESOURCE = "Configs/Diffs/DiffVersions";

  // Base addresses, each ending in "/": live for LIVE, test for every other environment. Empty until
  // the executable or a test sets them, and a client with no address sends nothing to the back end.
  // An address that is not a whole https:// one (http:// only for this machine) is refused with an
  // error and left empty; false when one was.
  static bool SetBaseAddresses(std::string live, std::string test);
  static const std::string& LiveBaseAddress();
  static const std::string& TestBaseAddress();

  Server();
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void Initialise(IDelegate* del) override;
  // Every record type the game registers: the delegate's first (when given), then the shared ones.
  // Initialise runs it; so does the build tool that serialises the shipped cache.
  static void RegisterServerObjects(IDelegate* del);
  std::string QueueRequest(Request request, std::string groupId, ErrorCallback errorCallback,
                           ResponseCallback finishedCallback, ResponseCallback cacheCallback,
                           int64_t cacheTimeout, float responseTimeout) override;
  // One queue pass.
  void CheckQueue();
  void FlushQueue() override { CheckQueue(); }

  void WriteOutCache(bool threaded) override { CacheWriteOut(threaded); }
  void ClearCache();
  void NukeLocalCache();
  void SetCacheItemImportant(const std::string& key, bool important);

  // The cached record under the object id, fully read first; none when absent.
  std::shared_ptr<Requests::ServerObjectDocument> GetObjectFromCache(std::string_view key) const;
  // As above, only when the record is a T (or derives from it).
  template <class T>
  std::shared_ptr<T> GetObjectFromCache(std::string_view key) const {
    return std::dynamic_pointer_cast<T>(GetObjectFromCache(key));
  }
  template <class T>
  std::shared_ptr<T> CreateServerObject() {
    return m_serverCache ? m_serverCache->CreateServerObject<T>() : nullptr;
  }
  void RemoveServerObject(const Requests::ServerObjectDocument& document);
  // Registers `name` for plain documents; the record itself plays no part.
  void RegisterProjectServerObject(const Requests::ServerObjectDocument* record, std::string name);
  void TryInitialiseForceABSystem() {}
  void SetChainCerts(const std::string& root, const std::string& intermediate) {
    (void)root;
    (void)intermediate;
  }

  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return m_authDetails; }
  const ZQServer::Server::AuthDetails& GetAuthPlayer() const { return m_authDetails; }
  bool GetRequestsFrozen() const { return m_authDetails.freezeRequests; }
  bool IsCurrentEnvironmentLive() const override { return m_currentEnviroment == ServerEnviromentID::LIVE; }
  ServerEnviromentID GetCurrentEnviroment() const { return m_currentEnviroment; }
  // Device epoch milliseconds plus the back end's last known clock offset.
  int64_t GetServerAdjustedEpochTimeMills() const override;
  int64_t GetUTCOffset() const { return m_lastServerTimeOffset; }
  bool IsNewVersion() const { return m_isNewVersion; }
  bool IsNewInstallation() const { return m_isNewInstallation; }
  const std::string& GetBaseURI() const { return m_baseURI; }
  const OrderedMap<Item>& GetRequestQueue() const { return m_requestQueue; }
  ServerCache* GetServerCache() const { return m_serverCache.get(); }
  const std::vector<std::string>& GetObjectTypesToKeepInCache() const { return m_objectTypesToKeepInCache; }

  void PauseQueue() { m_queuePaused = true; }
  void UnPauseQueue() { m_queuePaused = false; }
  bool IsQueuePaused() const { return m_queuePaused; }

  void DoOnApplicationPause(bool pause) override;
  void DoOnApplicationQuit() override {}
  bool HasRequestsInProgress() const override;

  // The new-player hook: the creation reply's player identifier and creation key become the identity.
  bool SaveNewPlayerCreatedAuthDetails(const ResponseObjectHandler& reply);

  bool IsForceABTestMode() const { return false; }
  // Reply decodes whose wait has not ended yet, so a stepped clock can wait for them and know that
  // their routines resume on the next frame. Main thread.
  int DecodesRunning() const;

  static bool CheckStatusCodeSuccess(int32_t code);

 private:
  struct Decoded;

  void SetURLForEnviroment();
  void InitialiseCache();
  std::vector<std::string> CollectDiffVersions(const std::string& storedVersion) const;
  std::string BackEndUri(const Request& request) const;
  void AuthRequest(const Item& item);
  bool CheckServerKnownErrors(const Item& item, const Engine::Http::Response& response);
  void HandleEnvelope(const Item& item, const Engine::Http::Response& response, const ZQCore::Json::Value& envelope);
  void HandleOverrideReply(const Item& item, const Engine::Http::Response& response);
  void RetryQueueItem(const Item& item, bool force);
  void QueueItemError(const Item& item, const ZQCore::Json::Table& error);
  void FinishItem(const Item& item, const std::shared_ptr<ResponseObjectHandler>& answer);
  bool ShouldFreezeRequests(const ZQCore::Json::Table& resources);
  void PauseFor(double seconds, Item repeatAfter);
  void StartRoutine(Engine::Routine routine);
  void KeepDecode(const ZQCore::Utils::WaitForThreadedTask& decode);

  // Routines on the shared host; `life` expires with this client.
  static Engine::Routine QueueTicker(Server* self, std::weak_ptr<int> life);
  static Engine::Routine ProcessResponseRecieved(Server* self, std::weak_ptr<int> life, Item item,
                                                 Engine::Http::Exchange exchange);
  static Engine::Routine TimeoutRequest(std::weak_ptr<int> life, Item item);
  static Engine::Routine UnPauseAfter(Server* self, std::weak_ptr<int> life, double seconds, Item repeatAfter);

  // The object-cache file operations.
  void CacheLoad();
  void CacheCleanAndLoad(const std::vector<std::string>& keep, const std::vector<std::string>& diffs);
  void CacheWriteOut(bool threaded);

  std::vector<std::string> m_objectTypesToKeepInCache;
  OrderedMap<Item> m_requestQueue;
  bool m_queueActive = false;
  std::string m_baseURI;
  // Shared so that the answers can hold it weakly.
  std::shared_ptr<ServerCache> m_serverCache;
  bool m_hasInternet = true;
  bool m_queuePaused = false;
  int64_t m_lastServerTimeOffset = 0;
  bool m_isNewVersion = false;
  bool m_isNewInstallation = false;
  ServerEnviromentID m_currentEnviroment = ServerEnviromentID::UNKNOWN;
  ZQServer::Server::AuthDetails m_authDetails;
  IDelegate* m_delegate = nullptr;

  Engine::RoutineHandle m_ticker;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
  std::vector<ZQCore::Utils::WaitForThreadedTask> m_decodes;  // the waits of the decodes not yet seen ended
};

}  // namespace ZQServer::Server
