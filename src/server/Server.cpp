#include "server/Server.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/utils/Application.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/JSON.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/WaitForThreadedTask.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Statics.h"
#include "engine/Url.h"
#include "server/PathSegment.h"
#include "server/PlayersRequest.h"
#include "server/PopupForceUpgrade.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerObjectFactory.h"

namespace ZQServer::Server {

using ZQCore::Json::Table;
using ZQCore::Json::Value;

namespace {

std::string& LiveAddress() {
  static std::string address;
  return address;
}
std::string& TestAddress() {
  static std::string address;
  return address;
}

const Value& At(const Table& table, std::string_view key) {
  static const Value none;
  const Value* value = table.Find(key);
  return value ? *value : none;
}

int64_t DeviceNow() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

Table ErrorTable(int32_t code, std::string status) {
  Table error;
  error.Set("code", Value(code));
  error.Set("status", Value(std::move(status)));
  return error;
}

std::string HttpMessage(const Engine::Http::Response& response) {
  return response.error.empty() ? std::string("OK") : response.error;
}

// A caller's callback that throws is logged and the next one still runs.
template <class Callback, class Argument>
void CallCaught(const char* kind, const Callback& callback, const Argument& argument) {
  if (!callback) return;
  try {
    callback(argument);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Server: a ") + kind + " callback threw: " + e.what());
  } catch (...) {
    Engine::Log::Error(std::string("Server: a ") + kind + " callback threw an unknown exception");
  }
}

// Addresses carry the signed payload in their query: keep it out of the log.
std::string_view WithoutQuery(const std::string& uri) { return std::string_view(uri).substr(0, uri.find('?')); }

std::string QueryText(const Value& value) {
  if (const std::string* text = value.AsText()) return *text;
  return JSON::JsonEncode(value);
}

}  // namespace

// One decode on a worker thread: the thread owns nothing else.
struct Server::Decoded {
  std::string text;
  Value value;
  bool success = false;
};

bool Server::SetBaseAddresses(std::string live, std::string test) {
  Engine::Statics::RegisterReset(&LiveAddress(), [] {
    LiveAddress().clear();
    TestAddress().clear();
  });
  bool accepted = true;
  for (std::string* address : {&live, &test}) {
    if (address->empty()) continue;
    const auto parsed = Engine::Url::ParseServiceAddress(*address);
    if (!parsed.value) {
      Engine::Log::Error("Server: base address refused, nothing is sent there: " + parsed.error);
      address->clear();
      accepted = false;
      continue;
    }
    // Request addresses are the base followed by the endpoint, so a base always ends in "/".
    if (address->back() != '/') address->push_back('/');
  }
  LiveAddress() = std::move(live);
  TestAddress() = std::move(test);
  return accepted;
}
const std::string& Server::LiveBaseAddress() { return LiveAddress(); }
const std::string& Server::TestBaseAddress() { return TestAddress(); }

Server::Server() = default;

Server::~Server() {
  m_life.reset();
  if (m_ticker && ZQCore::Utils::CoroutineHelper::Exist()) ZQCore::Utils::CoroutineHelper::Instance()->Stop(m_ticker);
}

bool Server::CheckStatusCodeSuccess(int32_t code) {
  return code == REQUEST_SUCCESS || code == CREATE_SUCCESS || code == UPDATE_SUCCESS || code == AUTH_SUCCESS;
}

int64_t Server::GetServerAdjustedEpochTimeMills() const { return DeviceNow() + m_lastServerTimeOffset; }

void Server::StartRoutine(Engine::Routine routine) {
  if (auto* host = ZQCore::Utils::CoroutineHelper::Instance()) host->Run(std::move(routine));
}

// ---- start-up

void Server::Initialise(IDelegate* del) {
  m_delegate = del;
  m_serverCache = std::make_shared<ServerCache>(this);
  ServerCache::ClientHooks hooks;
  hooks.forEachQueuedItem = [this](const std::function<void(const QueueItem&)>& visit) {
    for (const auto& entry : m_requestQueue) visit(*entry.second);
  };
  m_serverCache->SetClientHooks(std::move(hooks));
  m_objectTypesToKeepInCache.clear();

  int environment = Engine::PlayerPrefs::GetInt(ENVIRONMENT_KEY, 0);
  if (environment == 0) {
    environment = static_cast<int>(ServerEnviromentID::LIVE);
    Engine::PlayerPrefs::SetInt(ENVIRONMENT_KEY, environment);
  }
  m_currentEnviroment = static_cast<ServerEnviromentID>(environment);
  SetURLForEnviroment();

  m_authDetails.LoadFromPlayerPreferences();
  if (m_authDetails.authInstallId.empty()) m_authDetails.NewInstall();

  RegisterServerObjects(m_delegate);

  m_queueActive = true;
  if (auto* host = ZQCore::Utils::CoroutineHelper::Instance()) m_ticker = host->Run(QueueTicker(this, m_life));

  m_objectTypesToKeepInCache = {"base_inventory", "bank"};
  InitialiseCache();
  Requests::PlayersRequest::SetNewUserCreatedServerCallback(
      [this, life = std::weak_ptr<int>(m_life)](const std::shared_ptr<ResponseObjectHandler>& reply) {
        if (!life.expired() && reply) SaveNewPlayerCreatedAuthDetails(*reply);
      });
}

void Server::RegisterServerObjects(IDelegate* del) {
  if (del) del->RegisterServerObjects();
  RegisterSharedServerObjects();
}

void Server::SetURLForEnviroment() {
  m_baseURI = m_currentEnviroment == ServerEnviromentID::LIVE ? LiveAddress() : TestAddress();
}

void Server::InitialiseCache() {
  const std::string storedVersion = m_authDetails.authGameEditionVersion;
  const std::string appVersion = ZQCore::Utils::Application::GetApplicationVersion();
  if (!storedVersion.empty() && storedVersion == appVersion) {
    CacheLoad();
    return;
  }
  m_isNewInstallation = storedVersion.empty();
  if (m_isNewInstallation) {
    Engine::PlayerPrefs::SetString(INSTALLED_ON_VERSION_KEY, appVersion);
  } else if (!Engine::PlayerPrefs::HasKey(INSTALLED_ON_VERSION_KEY)) {
    Engine::PlayerPrefs::SetString(INSTALLED_ON_VERSION_KEY, storedVersion);
  }
  std::vector<std::string> diffs;
  if (!m_isNewInstallation && GetRequestsFrozen()) diffs = CollectDiffVersions(storedVersion);

  m_isNewVersion = true;
  CacheCleanAndLoad(m_objectTypesToKeepInCache, diffs);

  if (m_delegate && m_delegate->OverwriteGameIdOnUpdate()) m_authDetails.authGameEditionId = AuthDetails::GAME_ID;
  m_authDetails.authGameEditionVersion = appVersion;
  m_authDetails.SaveToPlayerPreferences();
}

std::vector<std::string> Server::CollectDiffVersions(const std::string& storedVersion) const {
  std::vector<std::string> versions;
  const std::optional<std::string> text = Engine::Resources::LoadText(DIFF_VERSIONS_RESOURCE);
  if (!text) return versions;
  size_t start = 0;
  while (start <= text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    if (ZQCore::Utils::Application::PrecedesVersion(storedVersion, line)) versions.push_back(std::move(line));
    start = end + 1;
  }
  return versions;
}

bool Server::SaveNewPlayerCreatedAuthDetails(const ResponseObjectHandler& reply) {
  return m_authDetails.SaveAuth(reply);
}

// ---- queueing

std::string Server::BackEndUri(const Request& request) const {
  // The object and the action are outside input: each stays one segment. Endpoints are written as they are.
  std::string uri = m_baseURI + request.endpoint;
  if (!request.uriObject.empty()) uri += "/" + EncodePathSegment(request.uriObject);
  if (!request.action.empty()) uri += "/" + EncodePathSegment(request.action);
  return uri;
}

std::string Server::QueueRequest(Request request, std::string groupId, ErrorCallback errorCallback,
                                 ResponseCallback finishedCallback, ResponseCallback cacheCallback,
                                 int64_t cacheTimeout, float responseTimeout) {
  // A dot segment would be removed on the way and the call would reach another address.
  const auto dotSegment = [](const std::string& segment) { return !segment.empty() && !IsPathSegment(segment); };
  if (request.urlOverride.empty() && (dotSegment(request.uriObject) || dotSegment(request.action))) {
    if (errorCallback) errorCallback(InvalidPathSegmentError());
    return {};
  }
  request.utcOffset = m_lastServerTimeOffset;
  const bool maySend = request.forceDoRequest || !m_authDetails.authPlayerId.empty();

  auto item = std::make_shared<QueueItem>();
  item->uri = request.urlOverride.empty() ? BackEndUri(request) : request.urlOverride;
  item->cacheKey = RequestKey(item->uri, request.requestData);
  item->request = std::move(request);
  item->cacheTimeout = cacheTimeout;
  item->responseTimeout = responseTimeout;
  QueueCallbacks callbacks;
  callbacks.finished = std::move(finishedCallback);
  callbacks.error = std::move(errorCallback);
  callbacks.cache = std::move(cacheCallback);
  callbacks.group = std::move(groupId);
  item->callbacks.push_back(std::move(callbacks));
  item->status = QueueStatus::NEW_REQUEST;
  const std::string key = item->cacheKey;
  const bool obeysFreeze = !item->request.ignoreFrozenRequestsFlag;

  if (m_serverCache) {
    if (auto cached = m_serverCache->GetCachedObjectHandler(*item)) {
      item->request.cachedTimestamp = cached->GetCreationTime();
      cached->SetWriteToDisk(item->request.cacheToDisk);
      cached->SetObjectsAsImportant(item->request.cacheToDisk);
      const int64_t age = DeviceNow() + m_lastServerTimeOffset - cached->GetCreationTime();
      const bool fresh = age < cacheTimeout || (GetRequestsFrozen() && obeysFreeze);
      QueueCallbacks& caller = item->callbacks.front();
      if (fresh) {
        item->status = QueueStatus::FINISHED;
        CallCaught("finished", caller.finished, cached);
        return key;
      }
      CallCaught("cache", caller.cache, cached);
    }
  }

  if (!maySend || (GetRequestsFrozen() && obeysFreeze)) return key;

  if (Item* existing = m_requestQueue.Find(key)) {
    const QueueStatus status = (*existing)->status;
    if (status == QueueStatus::NEW_REQUEST || status == QueueStatus::IN_PROGRESS || status == QueueStatus::REPEAT ||
        status == QueueStatus::REFRESH) {
      (*existing)->callbacks.push_back(std::move(item->callbacks.front()));
      return key;
    }
  }
  m_requestQueue.Set(key, std::move(item));
  return key;
}

Engine::Routine Server::QueueTicker(Server* self, std::weak_ptr<int> life) {
  while (true) {
    co_await Engine::WaitSecondsRealtime(QUEUE_REFRESH_TIME);
    if (life.expired() || !self->m_queueActive) co_return;
    self->CheckQueue();
  }
}

void Server::CheckQueue() {
  m_hasInternet = Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
  if (!m_hasInternet || m_queuePaused || m_requestQueue.empty()) return;

  bool outstanding = false;
  // A callback may queue or flush while the walk runs: walk a copy.
  std::vector<Item> items;
  items.reserve(m_requestQueue.size());
  for (const auto& entry : m_requestQueue) items.push_back(entry.second);
  for (const Item& item : items) {
    const QueueStatus status = item->status;
    if (status == QueueStatus::IN_PROGRESS) {
      outstanding = true;
    } else if (status == QueueStatus::NEW_REQUEST || status == QueueStatus::REPEAT ||
               status == QueueStatus::REFRESH) {
      outstanding = true;
      // Without an address there is nowhere to send a back-end request; it waits.
      if (item->request.urlOverride.empty() && m_baseURI.empty()) continue;
      // A request that cannot be sent would otherwise be tried again on every pass, for ever.
      std::string failure;
      try {
        AuthRequest(item);
      } catch (const std::exception& e) {
        failure = e.what();
      } catch (...) {
        failure = "unknown exception";
      }
      if (!failure.empty()) {
        if (item->timeoutTimer && ZQCore::Utils::CoroutineHelper::Exist())
          ZQCore::Utils::CoroutineHelper::Instance()->Stop(item->timeoutTimer);
        item->timeoutTimer = {};
        Engine::Log::Warning("Server: " + std::string(WithoutQuery(item->uri)) + " not sent: " + failure);
        QueueItemError(item, ErrorTable(NO_CODE_RETURNED, "the request could not be sent: " + failure));
      }
    }
  }
  if (!outstanding) m_requestQueue.Clear();
}

// ---- sending

void Server::AuthRequest(const Item& item) {
  Request& request = item->request;
  const bool backEnd = request.urlOverride.empty();
  const std::optional<Engine::Http::Method> parsed = Engine::Http::ParseMethod(request.method);
  if (!parsed) {
    const std::string problem = "unknown HTTP method \"" + request.method + "\"";
    Engine::Log::Warning("Server: " + std::string(WithoutQuery(item->uri)) + " not sent: " + problem);
    QueueItemError(item, ErrorTable(NO_CODE_RETURNED, problem));
    return;
  }
  const bool isGet = *parsed == Engine::Http::Method::Get;

  Table payload;
  if (backEnd) {
    item->uri = BackEndUri(request);
    payload = m_authDetails.CreateAuthPayload(request, item->uri);
    for (const auto& [name, value] : request.unAuthPayload) payload.Set(name, value);
    if (isGet) {
      std::string query;
      for (const auto& [name, value] : payload) {
        if (!query.empty()) query += '&';
        query += Engine::Http::UrlEscape(name) + "=" + Engine::Http::UrlEscape(QueryText(value));
      }
      item->uri += "?" + query;
    } else if (!m_authDetails.authPlayerId.empty()) {
      item->uri += "?auth_player_id=" + Engine::Http::UrlEscape(m_authDetails.authPlayerId);
    }
  }

  item->status = QueueStatus::IN_PROGRESS;

  Engine::Http::Request http;
  http.method = request.doHeadRequest ? Engine::Http::Method::Head : *parsed;
  http.url = item->uri;
  if (!isGet && http.method != Engine::Http::Method::Head) {
    http.headers.push_back({"Content-Type", "application/json"});
    if (!request.requestData.argsString.empty()) {
      http.body = request.requestData.argsString;
    } else if (backEnd) {
      http.body = JSON::JsonEncode(Value(payload));
    }
  }

  if (item->responseTimeout > 0) {
    if (auto* host = ZQCore::Utils::CoroutineHelper::Instance()) item->timeoutTimer = host->Run(TimeoutRequest(m_life, item));
  }
  Engine::Http::Exchange exchange = Engine::Http::Send(std::move(http));
  StartRoutine(ProcessResponseRecieved(this, m_life, item, std::move(exchange)));
}

Engine::Routine Server::TimeoutRequest(std::weak_ptr<int> life, Item item) {
  const double seconds = item->responseTimeout;
  co_await Engine::WaitSecondsRealtime(seconds);
  if (life.expired()) co_return;
  item->status = QueueStatus::TIMEOUT;
  item->timeoutTimer = {};
  // Each caller hears once: whatever the late reply brings calls none of them again.
  std::vector<QueueCallbacks> callbacks = std::move(item->callbacks);
  item->callbacks.clear();
  const Table error = ErrorTable(REQUEST_TIMEOUT, "Max specified timeout reached");
  for (const QueueCallbacks& caller : callbacks) CallCaught("error", caller.error, error);
}

// ---- replies

Engine::Routine Server::ProcessResponseRecieved(Server* self, std::weak_ptr<int> life, Item item,
                                                Engine::Http::Exchange exchange) {
  co_await exchange;
  if (life.expired()) co_return;
  if (item->timeoutTimer) {
    if (ZQCore::Utils::CoroutineHelper::Exist()) ZQCore::Utils::CoroutineHelper::Instance()->Stop(item->timeoutTimer);
    item->timeoutTimer = {};
  }
  const Engine::Http::Response response = exchange.response();
  const bool backEnd = item->request.urlOverride.empty();

  if (backEnd) {
    if (self->m_queuePaused) {
      self->RetryQueueItem(item, true);
      co_return;
    }
  }
  // Over the reply cap: nothing of the reply is read, and a repeat would only fetch it again.
  if (response.outcome == Engine::Http::Outcome::Rejected) {
    Table error;
    error.Set("code", Value(response.status));
    if (backEnd) error.Set("status", Value(HttpMessage(response)));
    self->QueueItemError(item, error);
    co_return;
  }
  if (backEnd && self->CheckServerKnownErrors(item, response)) co_return;
  if (response.outcome == Engine::Http::Outcome::NoResponse) {
    self->RetryQueueItem(item, false);
    co_return;
  }
  if (!backEnd) {
    self->HandleOverrideReply(item, response);
    co_return;
  }

  auto body = std::make_shared<Decoded>();
  body->text = response.body;
  ZQCore::Utils::WaitForThreadedTask bodyDecode([body] { body->value = JSON::JsonDecode(body->text, body->success); });
  self->KeepDecode(bodyDecode);
  co_await bodyDecode;
  if (life.expired()) co_return;

  const Table* bodyTable = body->value.AsTable();
  if (!body->success || !bodyTable) {
    self->QueueItemError(item, ErrorTable(response.status, HttpMessage(response)));
    co_return;
  }
  if (const Value* message = bodyTable->Find("message")) {
    Table error;
    error.Set("code", Value(At(*bodyTable, "status").AsInt().value_or(0)));
    error.Set("status", *message);
    self->QueueItemError(item, error);
    co_return;
  }

  auto envelope = std::make_shared<Decoded>();
  if (const std::string* inner = At(*bodyTable, "response").AsText()) envelope->text = *inner;
  ZQCore::Utils::WaitForThreadedTask envelopeDecode(
      [envelope] { envelope->value = JSON::JsonDecode(envelope->text, envelope->success); });
  self->KeepDecode(envelopeDecode);
  co_await envelopeDecode;
  if (life.expired()) co_return;

  try {
    self->HandleEnvelope(item, response, envelope->success ? envelope->value : Value());
  } catch (const std::exception& e) {
    self->QueueItemError(item, ErrorTable(NO_CODE_RETURNED, e.what()));
  } catch (...) {
    self->QueueItemError(item, ErrorTable(NO_CODE_RETURNED, "unknown error"));
  }
}

void Server::KeepDecode(const ZQCore::Utils::WaitForThreadedTask& decode) {
  std::erase_if(m_decodes, [](const ZQCore::Utils::WaitForThreadedTask& kept) { return !kept.isRunning(); });
  m_decodes.push_back(decode);
}

int Server::DecodesRunning() const {
  return static_cast<int>(std::count_if(m_decodes.begin(), m_decodes.end(),
                                        [](const ZQCore::Utils::WaitForThreadedTask& kept) { return kept.isRunning(); }));
}

bool Server::CheckServerKnownErrors(const Item& item, const Engine::Http::Response& response) {
  if (response.outcome == Engine::Http::Outcome::NoConnection) {
    RetryQueueItem(item, true);
    return true;
  }
  if (response.outcome != Engine::Http::Outcome::Received) return false;
  switch (response.status) {
    case PROCESSING:
      PauseFor(PAUSE_SECONDS, nullptr);
      RetryQueueItem(item, true);
      return true;
    case LIVE_REDIRECT_ERROR:
      if (m_authDetails.authPlayerId.empty()) {
        if (m_currentEnviroment == ServerEnviromentID::LIVE) {
          m_currentEnviroment = ServerEnviromentID::UAT;
        } else if (m_currentEnviroment == ServerEnviromentID::UAT) {
          m_currentEnviroment = ServerEnviromentID::STAGING;
        }
        Engine::PlayerPrefs::SetInt(ENVIRONMENT_KEY, static_cast<int>(m_currentEnviroment));
        SetURLForEnviroment();
        UnPauseQueue();
        RetryQueueItem(item, true);
      } else {
        // Left in flight so an identical request joins it; sent again once the pause ends.
        PauseFor(PAUSE_SECONDS, item);
      }
      return true;
    case VERSION_ERROR: {
      PauseQueue();
      const std::string popup = m_delegate ? m_delegate->GetForceUpgradePopUp() : std::string();
      if (!popup.empty()) ZQCore::PopUpBase::ShowPopup<ZQServer::UI::PopupForceUpgrade>(popup, nullptr);
      return true;
    }
    case MAINTENANCE_ERROR:
    case SOFT_SERVER_MAINTENANCE:
      PauseQueue();
      RetryQueueItem(item, true);
      return true;
    case LOCKED:
      PauseQueue();
      return true;
    default:
      return false;
  }
}

void Server::PauseFor(double seconds, Item repeatAfter) {
  PauseQueue();
  StartRoutine(UnPauseAfter(this, m_life, seconds, std::move(repeatAfter)));
}

Engine::Routine Server::UnPauseAfter(Server* self, std::weak_ptr<int> life, double seconds, Item repeatAfter) {
  co_await Engine::WaitSecondsRealtime(seconds);
  if (life.expired()) co_return;
  self->UnPauseQueue();
  if (repeatAfter && repeatAfter->status == QueueStatus::IN_PROGRESS) self->RetryQueueItem(repeatAfter, true);
}

void Server::HandleOverrideReply(const Item& item, const Engine::Http::Response& response) {
  if (CheckStatusCodeSuccess(response.status)) {
    FinishItem(item, nullptr);
    return;
  }
  Table error;
  error.Set("code", Value(response.status));
  QueueItemError(item, error);
}

void Server::HandleEnvelope(const Item& item, const Engine::Http::Response& response, const Value& envelope) {
  const Table* table = envelope.AsTable();
  const Value* statusValue = table ? table->Find("status") : nullptr;
  const Value* resourcesValue = table ? table->Find("resources") : nullptr;
  if (!statusValue || !resourcesValue) {
    QueueItemError(item, ErrorTable(response.status, HttpMessage(response)));
    return;
  }
  if (const Value* time = table->Find("time")) {
    if (const std::optional<int64_t> serverTime = time->AsInteger()) m_lastServerTimeOffset = *serverTime - DeviceNow();
  }
  Table status = statusValue->AsTable() ? *statusValue->AsTable() : Table();
  if (!status.Contains("code")) status.Set("code", Value(NO_CODE_RETURNED));
  Table resources = resourcesValue->AsTable() ? *resourcesValue->AsTable() : Table();
  const int32_t code = status["code"].AsInt().value_or(NO_CODE_RETURNED);

  if (CheckStatusCodeSuccess(code)) {
    item->status = QueueStatus::FINISHED;
    if (ShouldFreezeRequests(resources) && !item->request.ignoreFrozenRequestsFlag) return;
    if (item->dependantObject) m_serverCache->RemoveObject(item->dependantObject->GetObjectID());
    std::shared_ptr<ResponseObjectHandler> answer = m_serverCache->CreateObjectHandler(std::move(resources), *item);
    if (answer && item->request.hitCacheSearch && item->request.hitCacheSearch->includeInServerResponse) {
      answer->SearchCache(item->request.hitCacheSearch, item->request.helperCacheSearch);
    }
    FinishItem(item, answer);
    return;
  }
  if (code == NOTHING) {
    // Nobody is told, but the entry ends so that an identical request is queued afresh.
    item->status = QueueStatus::ERROR;
    return;
  }
  Table error;
  error.Set("code", Value(code));
  error.Set("status", status["message"]);
  error.Set("resources", Value(std::move(resources)));
  QueueItemError(item, error);
}

bool Server::ShouldFreezeRequests(const Table& resources) {
  const Table* extra = At(resources, "extra_data").AsTable();
  m_authDetails.freezeRequests = extra && extra->Contains("freeze_requests");
  return m_authDetails.freezeRequests;
}

void Server::FinishItem(const Item& item, const std::shared_ptr<ResponseObjectHandler>& answer) {
  item->status = QueueStatus::FINISHED;
  const std::vector<QueueCallbacks> callbacks = item->callbacks;
  for (const QueueCallbacks& caller : callbacks) CallCaught("finished", caller.finished, answer);
}

void Server::RetryQueueItem(const Item& item, bool force) {
  if (force || item->numRetries < MAX_RETRIES || item->dependantObject) {
    item->status = QueueStatus::REPEAT;
    ++item->numRetries;
    return;
  }
  QueueItemError(item, ErrorTable(NETWORK_LOSS, "Max retries exceeded"));
}

void Server::QueueItemError(const Item& item, const Table& error) {
  item->status = QueueStatus::ERROR;
  const std::vector<QueueCallbacks> callbacks = item->callbacks;
  for (const QueueCallbacks& caller : callbacks) CallCaught("error", caller.error, error);
}

// ---- lifecycle and cache forwards

void Server::DoOnApplicationPause(bool pause) {
  if (!pause) return;
  CacheWriteOut(false);
  CheckQueue();
}

bool Server::HasRequestsInProgress() const {
  for (const auto& entry : m_requestQueue) {
    if (entry.second->status == QueueStatus::IN_PROGRESS) return true;
  }
  return false;
}

void Server::CacheLoad() {
  if (m_serverCache) m_serverCache->LoadCache();
}

void Server::CacheCleanAndLoad(const std::vector<std::string>& keep, const std::vector<std::string>& diffs) {
  if (m_serverCache) m_serverCache->CleanAndLoadCache(keep, diffs);
}

void Server::CacheWriteOut(bool threaded) {
  if (m_serverCache) m_serverCache->WriteOutSerializeCache(threaded);
}

void Server::ClearCache() {
  if (m_serverCache) m_serverCache->Clear();
}

void Server::SetCacheItemImportant(const std::string& key, bool important) {
  if (m_serverCache) m_serverCache->SetCacheItemImportant(key, important);
}

void Server::NukeLocalCache() {
  if (m_serverCache) m_serverCache->NukeLocalCache();
}

std::shared_ptr<Requests::ServerObjectDocument> Server::GetObjectFromCache(std::string_view key) const {
  if (!m_serverCache) return nullptr;
  auto entry = m_serverCache->GetObject(key);
  if (!entry) return nullptr;
  entry->objectData->Populate();
  return entry->objectData;
}

void Server::RemoveServerObject(const Requests::ServerObjectDocument& document) {
  if (m_serverCache) m_serverCache->RemoveObject(document.objectID);
}

void Server::RegisterProjectServerObject(const Requests::ServerObjectDocument*, std::string name) {
  ServerObjectFactory::RegisterType<Requests::ServerObjectDocument>(std::move(name));
}

}  // namespace ZQServer::Server
