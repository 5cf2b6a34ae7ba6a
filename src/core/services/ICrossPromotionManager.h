#pragma once
// What start-up calls on the location-based cross-promotion manager.
namespace ZQCore::Services {

class ICrossPromotionManager {
 public:
  virtual ~ICrossPromotionManager() = default;
  virtual void Initialise() = 0;
};

}  // namespace ZQCore::Services
