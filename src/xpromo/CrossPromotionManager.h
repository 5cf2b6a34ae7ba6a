#pragma once
// The location-based cross-promotion: fetches the flat ad list from the back end and groups it into
// named locations, kept for the process. A failed fetch keeps what the locations had. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/services/ICrossPromotionManager.h"
#include "server/CrossPromotionServer.h"
#include "xpromo/CrossPromotionCache.h"
#include "xpromo/CrossPromotionLocation.h"

namespace ZQCrossPromotion {

class CrossPromotionManager : public ZQCore::Services::ICrossPromotionManager,
                              public ZQServer::Requests::CrossPromotionServer::IDelegate {
 public:
  using Handler = ZQServer::Requests::CrossPromotionServer::Handler;

  CrossPromotionManager() = default;
  ~CrossPromotionManager() override;
  CrossPromotionManager(const CrossPromotionManager&) = delete;
  CrossPromotionManager& operator=(const CrossPromotionManager&) = delete;

  void Initialise() override;

  void GetCrossPromotionSuccess(Handler handler) override { HandleCrossPromotionResponse(handler); }
  void GetCrossPromotionCache(Handler handler) override { HandleCrossPromotionResponse(handler); }
  void GetCrossPromotionFailed() override {}

  void HandleCrossPromotionResponse(const Handler& handler);

  bool CanShowCrossPromotionAtLocation(const std::string& name);
  // Null for an unknown name.
  CrossPromotionLocation* GetLocationSettings(const std::string& name);

  // Seconds; 0 without settings.
  static int64_t MaxWaitTime() { return s_maxWaitTime; }

  CrossPromotionCache& cache() { return m_cache; }
  // Location names in first-seen order.
  const std::vector<std::string>& locationNames() const { return m_order; }

 private:
  void Fetch();

  std::map<std::string, std::unique_ptr<CrossPromotionLocation>> m_locationInfo;
  std::vector<std::string> m_order;
  CrossPromotionCache m_cache;
  std::unique_ptr<ZQServer::Requests::CrossPromotionServer> m_server;

  static inline int64_t s_maxWaitTime = 0;
};

}  // namespace ZQCrossPromotion
