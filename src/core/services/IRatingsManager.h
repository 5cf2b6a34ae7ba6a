#pragma once
// What start-up and the facade use of the ratings manager: start-up only sets its delegate.
#include <string>

namespace ZQCore::Services {

class IRatingsManager {
 public:
  // The rating scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetRatingPrefabObject() = 0;  // template path
  };

  virtual ~IRatingsManager() = default;
  virtual void TryShowRatingsPopUp() = 0;

  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQCore::Services
