/*
 * LogEventInternal caches an event's table when it already has a network-time stamp and otherwise
 * parks it in m_localStorage. A flush, started by the cache's size or by FlushSession, drops
 * cached events outside the live environment, parks them when there is no address, and otherwise
 * sends them together with the parked ones. Missing stamps and player ids are filled in just
 * before encoding, and the joined text goes to the server queue as one request. The collector
 * address is static and shared by all providers, while the cache and the counters belong to each
 * one.
 */
#include "analytics/FirehoseProvider.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "analytics/AnalyticParameterTypes.h"
#include "analytics/BaseSchema.h"
#include "analytics/FirebaseManager.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JsonSerializer.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/VendorID.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Url.h"
#include "settings/GameSettings.h"

namespace ZQAnalytics::Analytics {
namespace {

using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Umbrella;
using ZQCore::Utils::TimeUtils;
using Kinds = AnalyticParameterTypes;

std::string& Collector() {
  static auto* address = new std::string();  // leaked: no static destructor work
  return *address;
}

// Null when the settings document or its firehose part is absent. The callers choose their own
// fallback: GetAPIEndPoint uses the collector address, and TryFlushCacheOnNewEvents flushes at
// once.
std::shared_ptr<ZQGameSettings::GameSettings::FirehoseSettings> Settings() {
  auto document = Umbrella::GameSettings().GetGameSettings();
  return document ? document->firehoseSettings : nullptr;
}

template <class K>
const std::string& Key() {
  return AnalyticParameterTypes::Get<K>().Name();
}

// A key that is present but holds null counts as having no value, so such a stamp is treated like
// a missing one.
bool HasValue(const Table& table, const std::string& key) {
  const Value* value = table.Find(key);
  return value && !value->IsNull();
}

}  // namespace

bool FirehoseProvider::SetCollectorAddress(std::string address) {
  Engine::Statics::RegisterReset(&Collector(), [] { Collector().clear(); });
  // Cleared before the check, so a refused address does not leave an earlier one in force.
  Collector().clear();
  if (address.empty()) return true;
  const auto parsed = Engine::Url::ParseServiceAddress(address);
  if (!parsed.value) {
    Engine::Log::Error("FirehoseProvider: the collector address is refused: " + parsed.error);
    return false;
  }
  Collector() = std::move(address);
  return true;
}

const std::string& FirehoseProvider::CollectorAddress() { return Collector(); }

FirehoseProvider::FirehoseProvider() {
  // A scene object of the sink's name that outlives scene loads; nothing uses it.
  if (Engine::GameObject* object = Engine::GameObject::Create(OBJECT_NAME)) Engine::Object::DontDestroyOnLoad(object);
}

std::string FirehoseProvider::GetAPIEndPoint() {
  const std::string& collector = Collector();
  if (collector.empty()) return {};
  auto settings = Settings();
  const std::string endPoint = settings ? settings->apiEndPoint : std::string();
  if (endPoint.empty() || !Umbrella::Server().GetIsLiveEnvironment()) return collector;
  if (!Engine::Url::ParseServiceAddress(endPoint).value) {
    // Each live flush with cached events asks for the address again, so the last refused one is
    // remembered and the warning is not repeated until a different one is refused.
    if (m_ignoredEndPoint != endPoint) {
      m_ignoredEndPoint = endPoint;
      Engine::Log::Warning("FirehoseProvider: the settings' collector address " + endPoint +
                           " is ignored: it must be https://, or http:// to this machine");
    }
    return collector;
  }
  return endPoint;
}

void FirehoseProvider::LogEventInternal(BaseSchema& schema) {
  CacheEvent(schema);
  TryFlushCacheOnNewEvents();
}

void FirehoseProvider::CacheEvent(BaseSchema& schema) {
  Table table = schema.GetDataHastable();
  if (!HasValue(table, Key<Kinds::EventInfoCreatedNTP>())) {
    Park(table);
    return;
  }
  m_eventCache.push_back(std::move(table));
}

void FirehoseProvider::TryFlushCacheOnNewEvents() {
  // During a suspend new events only collect here. FlushSession calls FlushCache directly and is
  // not held back by this flag.
  if (m_suspendHasBegun) return;
  auto settings = Settings();
  // With countToSend at 20, the twentieth cached event starts the flush; without settings each new
  // event does. Parked events are not part of the count.
  if (!settings || static_cast<int64_t>(m_eventCache.size()) >= settings->countToSend) FlushCache();
}

void FirehoseProvider::FlushCache() {
  // Parked events leave only along with cached ones; with an empty cache a flush just reports.
  if (!m_eventCache.empty()) {
    if (!Umbrella::Server().GetIsLiveEnvironment()) {
      // Not meant for the collector: only the live environment's events are.
      Engine::Log::Info("analytics: " + std::to_string(m_eventCache.size()) +
                        " events dropped (not the live environment)");
    } else if (const std::string url = GetAPIEndPoint(); url.empty()) {
      // The events would otherwise be lost with the batch that cannot go anywhere.
      for (const Table& table : m_eventCache) Park(table);
    } else {
      SendEventsToHTTP(url);
    }
    // The send has already emptied the cache, so this serves the branches that drop or park the
    // events.
    m_eventCache.clear();
  }
  ReportKept();
  ReportRefused();
}

void FirehoseProvider::Park(const Table& table) {
  if (m_localStorage.SaveEvent(table)) {
    ++m_keptSinceReport;
  } else {
    NoteRefused(1);
  }
}

void FirehoseProvider::ReportKept() {
  if (m_keptSinceReport == 0) return;
  const char* reason = Collector().empty() ? "no collector address" : "no network time yet";
  Engine::Log::Info("analytics: " + std::to_string(m_keptSinceReport) + " events kept locally (" + reason + "), " +
                    std::to_string(m_localStorage.Count()) + " stored");
  m_keptSinceReport = 0;
}

void FirehoseProvider::NoteRefused(size_t refused) {
  if (refused == 0) return;
  // Only the first refusal since the last report warns at once; later ones are just counted, so a
  // full storage does not log a line per event.
  if (m_refusedSinceReport == 0) {
    Engine::Log::Warning("analytics: the local event storage is full (" +
                         std::to_string(AnalyticProviderLocalStorage::MAX_EVENTS) +
                         " events); newer events are not kept until a batch is sent");
  }
  m_refusedSinceReport += refused;
}

void FirehoseProvider::ReportRefused() {
  if (m_refusedSinceReport == 0) return;
  Engine::Log::Warning("analytics: " + std::to_string(m_refusedSinceReport) +
                       " events refused since the last report (local event storage full)");
  m_refusedSinceReport = 0;
}

void FirehoseProvider::SendEventsToHTTP(const std::string& url) {
  std::vector<Table> batch = std::move(m_eventCache);
  // A moved-from vector is valid but its content is unspecified, so it is cleared before being
  // used again.
  m_eventCache.clear();
  // Parked events are appended after the cached ones, so the body is not in order of creation.
  for (Table& parked : m_localStorage.GetAllEvents(true)) batch.push_back(std::move(parked));
  m_keptSinceReport = 0;  // they leave now

  // Both clocks are read once before the loop, so all events of the batch are shifted by the same
  // offset.
  const int64_t deviceNow = TimeUtils::GetEpochTimeMills();
  const std::optional<int64_t> networkNow = TimeUtils::GetEpochTimeMillsNTP();
  const std::string playerId = Umbrella::Server().GetPlayerID();
  std::string body;
  for (Table& table : batch) {
    if (!HasValue(table, Key<Kinds::EventInfoCreatedNTP>())) {
      // Read as any integer: a small stamp decodes narrower than it was written.
      const Value* created = table.Find(Key<Kinds::EventInfoCreated>());
      const std::optional<int64_t> createdAt = created ? created->AsInteger() : std::nullopt;
      if (networkNow && createdAt) {
        // The event's age on the device clock is taken off the network time. Created at 1000 with
        // the device now at 4000 and the network at 9000, it gets 9000 - 3000 = 6000. This holds
        // as long as the device clock was not changed in between.
        table.Set(Key<Kinds::EventInfoCreatedNTP>(), Value(static_cast<int64_t>(*networkNow - (deviceNow - *createdAt))));
      } else {
        table.Set(Key<Kinds::EventInfoCreatedNTP>(), Value());
      }
    }
    const Value* player = table.Find(Key<Kinds::GamePlayerID>());
    const std::string* text = player ? player->AsText() : nullptr;
    // An id the event already carries stays. A missing, empty or non-text one is replaced by the
    // player known at sending time, who may not have been known when the event was made.
    if (!text || text->empty()) table.Set(Key<Kinds::GamePlayerID>(), Value(playerId));
    // The table is moved from here, so anything that still reads or sets its keys has to come
    // before this line.
    body += ZQCore::Utils::JsonSerializer::JsonEncode(Value(std::move(table)));
  }
  AddEventToServer(url, std::move(body));
}

void FirehoseProvider::AddEventToServer(const std::string& url, std::string body) {
  ZQServer::Server::Request request;
  request.method = "POST";
  request.urlOverride = url;
  request.requestData.argsString = std::move(body);
  request.retryRequestFromDisk = true;
  request.ignoreFrozenRequestsFlag = true;
  request.saveRequestOnExit = true;
  request.forceDoRequest = true;
  // The callbacks are a static method and a lambda without captures, so a late reply does not need
  // this provider to be alive.
  Umbrella::Server().AddRequest(std::move(request), "", &FirehoseProvider::EventErrorCallback,
                                [](std::shared_ptr<ZQServer::Server::ResponseObjectHandler>) {}, nullptr, 0, -1);
}

void FirehoseProvider::EventErrorCallback(const Table& error) {
  Engine::Log::Error("EventErrorCallback");
  const Value* code = error.Find("code");
  const int64_t statusCode = code && code->AsInteger() ? *code->AsInteger() : -2;
  // This call and the next do nothing until crash reporting is set up; before that only the error
  // line above records the failure.
  ZQCore::Firebase::FirebaseManager::LogMessage("EventErrorCallback statusCode: " + std::to_string(statusCode) +
                                                ", vendorID: " + ZQCore::Utils::VendorID::get());
  ZQCore::Firebase::FirebaseManager::LogException(std::runtime_error("EventErrorCallback"));
}

}  // namespace ZQAnalytics::Analytics
