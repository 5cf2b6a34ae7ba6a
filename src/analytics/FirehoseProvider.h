#pragma once
// The collector sink. Events are cached until a flush (a full batch of countToSend, or the session's
// flush on pause and quit) sends them as one POST of JSON objects back to back through the back-end
// queue, unsigned, to the collector. Only the live environment sends. Events made before network
// time is known are parked in save data and join the next batch, stamped with network time then.
// Nothing leaves the machine without a collector address: a live flush then parks its events.
#include <cstddef>
#include <string>
#include <vector>

#include "analytics/AnalyticProviderLocalStorage.h"
#include "analytics/BaseProvider.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

class FirehoseProvider : public BaseProvider {
 public:
  static constexpr const char* OBJECT_NAME = "FirehoseProvider";

  // The collector this build may send to, standing for the collector's test endpoint and allowing
  // the settings' one: empty (the default) for none. An https:// address, or http:// to this
  // machine; another is refused with an error and leaves none. False when refused.
  static bool SetCollectorAddress(std::string address);
  static const std::string& CollectorAddress();

  FirehoseProvider();

  void StartSession() override {}
  void FlushSession() override { FlushCache(); }
  void AppSuspendHasBegun(bool suspend) override { m_suspendHasBegun = suspend; }

  // Empty without a collector address, whatever the settings say; else the settings' address in the
  // live environment when it is a usable one, and the collector address otherwise.
  std::string GetAPIEndPoint();

  // A failed upload: an error line, a crash-reporter line with the reply's code (-2 without one)
  // and a non-fatal exception. The batch is left to the queue's own retry from disk.
  static void EventErrorCallback(const ZQCore::Json::Table& error);

  const std::vector<ZQCore::Json::Table>& EventCache() const { return m_eventCache; }
  const AnalyticProviderLocalStorage& LocalStorage() const { return m_localStorage; }
  bool SuspendHasBegun() const { return m_suspendHasBegun; }

 protected:
  void LogEventInternal(BaseSchema& schema) override;

 private:
  void CacheEvent(BaseSchema& schema);
  void TryFlushCacheOnNewEvents();
  void FlushCache();
  void SendEventsToHTTP(const std::string& url);
  void AddEventToServer(const std::string& url, std::string body);
  void Park(const ZQCore::Json::Table& table);
  void NoteRefused(size_t refused);
  // What a flush says: the events parked and refused since the last one.
  void ReportKept();
  void ReportRefused();

  AnalyticProviderLocalStorage m_localStorage;
  std::vector<ZQCore::Json::Table> m_eventCache;
  bool m_suspendHasBegun = false;
  size_t m_keptSinceReport = 0;
  size_t m_refusedSinceReport = 0;
  std::string m_ignoredEndPoint;  // the settings' address last warned about
};

}  // namespace ZQAnalytics::Analytics
