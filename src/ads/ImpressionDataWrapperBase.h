#pragma once
// The ad a provider has pending for one format, with its load timing. Times are device epoch ms;
// time spent paused while loading does not count as load time. Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "ads/CoreCompetitorImpressionData.h"
#include "engine/DeviceClock.h"

namespace ZQAds::Ads {

template <class T>
class ImpressionDataWrapperBase {
 public:
  virtual ~ImpressionDataWrapperBase() = default;

  const std::string& AdImpressionLocation() const { return m_adImpressionLocation; }

  virtual void StartLoad() {
    m_loading = true;
    m_loadStartTime = Now();
  }
  virtual const std::optional<T>& GetImpressionData() const { return m_impressionData; }
  // A resume counts only against a pause it follows: the first focus gain of a run, or a second
  // resume, would otherwise shift the start by a whole epoch or by the same pause twice.
  virtual void OnApplicationPause(bool isPaused) {
    if (isPaused) {
      m_lastPauseTime = Now();
      return;
    }
    if (m_loading && m_lastPauseTime > 0) m_loadStartTime += Now() - m_lastPauseTime;
    m_lastPauseTime = 0;
  }
  virtual std::optional<int64_t> GetLoadDuration() const {
    if (m_loadedTime < 1) return std::nullopt;
    if (m_loadStartTime > 0 && m_loadStartTime < m_loadedTime) return m_loadedTime - m_loadStartTime;
    return std::nullopt;
  }
  virtual void SetAdLocation(std::string adLocation) { m_adImpressionLocation = std::move(adLocation); }
  virtual void SetCompetitorImpressionData(CoreCompetitorImpressionData data) {
    m_competitorImpressionData = std::move(data);
  }
  virtual const std::string& GetAdUniqueID() const { return m_adUniqueId; }
  virtual bool IsLoaded() const { return m_impressionData.has_value(); }
  virtual CoreCompetitorImpressionData GetCompetitorImpressionData() = 0;
  virtual void AdLoaded(T impressionData) = 0;
  virtual void AdPaid(T impressionData) = 0;
  virtual std::optional<double> GetRevenue() const = 0;
  virtual std::string GetJsonRepresentation() const = 0;

 protected:
  static int64_t Now() { return Engine::DeviceClock::UtcNowMilliseconds(); }

  std::string m_adImpressionLocation;
  std::optional<T> m_impressionData;
  std::string m_adUniqueId;
  bool m_loading = false;
  int64_t m_loadStartTime = 0;
  int64_t m_loadedTime = 0;
  int64_t m_lastPauseTime = 0;
  std::optional<CoreCompetitorImpressionData> m_competitorImpressionData;
};

}  // namespace ZQAds::Ads
