#pragma once
// The consent scene interface: the consent data asset and the consent popup template.
#include <memory>
#include <string>

#include "core/services/IGDPRManager.h"
#include "engine/GameObject.h"

namespace ZQGDPR {

class GDPRInterface : public Engine::Component, public ZQCore::Services::IGDPRManager::IDelegate {
 public:
  std::shared_ptr<GDPRData> m_gdprData;
  std::string m_prefabGDPR;

  std::shared_ptr<GDPRData> GetGDPRData() override { return m_gdprData; }
  std::string GetGDPRPopUpPrefab() override { return m_prefabGDPR; }
};

}  // namespace ZQGDPR
