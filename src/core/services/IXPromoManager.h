#pragma once
// What start-up calls on the cross-promotion ad manager; it is made with the back-end client.
#include <memory>

#include "core/services/Creators.h"

namespace ZQCore::Services {

class IServer;

class IXPromoManager {
 public:
  virtual ~IXPromoManager() = default;
  virtual void DoOnApplicationFocus(bool hasFocus) = 0;
};

template <>
struct CreatorSignature<IXPromoManager> {
  using type = std::unique_ptr<IXPromoManager>(IServer* server);
};

}  // namespace ZQCore::Services
