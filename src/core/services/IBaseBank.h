#pragma once
// The game's bank as start-up and game code call it. Which bank is made depends on the game core's
// bank type. An empty currency id means each bank's default.
#include <cstdint>
#include <memory>
#include <optional>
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
  virtual void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                        const std::string& currencyID = {}) = 0;
  virtual void OverrideMoney(int64_t money, const std::string& currencyID = {}) = 0;
  // False, and nothing changed, when the balance is below the cost.
  virtual bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID = {}) = 0;
  virtual int64_t FetchCurrentMoney(const std::string& currencyID = {}) = 0;
  virtual void InitialiseBank(IDelegate* del) = 0;
  virtual void Dispose() = 0;
  virtual bool CanAfford(int64_t cost, const std::string& currencyID = {}) = 0;

  // The delegate's answers; none before InitialiseBank.
  virtual std::optional<std::string> GetGameRewardCurrencyID() const = 0;
  virtual std::optional<std::vector<std::string>> GetGameCurrenciesNimba() const = 0;
  virtual void SetStageStartingMoney(const std::string& currencyID) = 0;
  // The latest announced balance minus the stage's starting one; 0 when either is unknown.
  virtual int64_t GetMoneyEarnedOnCurrentStage(const std::string& currencyID) const = 0;
};

template <>
struct CreatorSignature<IBaseBank> {
  using type = std::unique_ptr<IBaseBank>(ZQGameCore::BankType bankType);
};

}  // namespace ZQCore::Services
