#pragma once
// One ad provider in use, as the facade's waterfall status reads it.
#include <optional>
#include <string>

#include "core/json/Value.h"

namespace ZQCore::Services {

class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual std::string GetProviderName() = 0;
  // None when the provider reports no status.
  virtual std::optional<Json::Table> GetWaterfallStatusData() = 0;
};

}  // namespace ZQCore::Services
