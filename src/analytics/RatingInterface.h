#pragma once
// The rating scene interface: the rating popup template.
#include <string>

#include "core/services/IRatingsManager.h"
#include "engine/GameObject.h"

namespace ZQRating {

class RatingInterface : public Engine::Component, public ZQCore::Services::IRatingsManager::IDelegate {
 public:
  std::string m_prefabRatingPopUp;

  std::string GetRatingPrefabObject() override { return m_prefabRatingPopUp; }
};

}  // namespace ZQRating
