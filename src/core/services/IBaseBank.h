#pragma once
// What start-up calls on the game's bank. Which bank is made depends on the game core's bank type.
#include <memory>
#include <string>
#include <vector>

#include "core/services/Creators.h"
#include "economy/BankType.h"

namespace ZQCore::Services {

class IBaseBank {
 public:
  // The game-core scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetGameRewardCurrencyID() = 0;
    virtual std::vector<std::string> GetGameCurrenciesNimba() = 0;
  };

  virtual ~IBaseBank() = default;
  virtual void InitialiseBank(IDelegate* del) = 0;
  virtual void Dispose() = 0;
};

template <>
struct CreatorSignature<IBaseBank> {
  using type = std::unique_ptr<IBaseBank>(ZQGameCore::BankType bankType);
};

}  // namespace ZQCore::Services
