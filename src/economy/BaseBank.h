/*
 * Declares one base and two final banks, so the game can add, spend and override money without
 * knowing where a balance is kept. The base builds affordability and stage earnings on
 * FetchCurrentMoney, which each bank supplies for its own storage. Currency ids default to empty:
 * NimbaBank reads that as the delegate's reward currency, while LocalBank treats it as an ordinary
 * key.
 */
#pragma once
// The game's money interface. NimbaBank keeps no balance of its own: it reads and changes the
// market's (the back end's plus the unsent journal). LocalBank keeps its balances in save data.
// Every change is announced through GameCoreEvents::MoneyValueChanged. Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/services/IBaseBank.h"

namespace ZQGameCore {

// Holds what both banks share: the delegate, the event listeners and the stage figures. It cannot
// be copied, since the listeners are registered under the object's own address.
class BaseBank : public ZQCore::Services::IBaseBank {
 public:
  static constexpr const char* EARNED_CONTEXT = "currency_earned";
  static constexpr const char* PURCHASE_CONTEXT = "purchase";
  static constexpr const char* OVERRIDE_CONTEXT = "override";

  BaseBank() = default;
  ~BaseBank() override;
  BaseBank(const BaseBank&) = delete;
  BaseBank& operator=(const BaseBank&) = delete;

  void InitialiseBank(IDelegate* del) override;
  void Dispose() override;
  // An exact match is enough: a balance of 100 affords a cost of 100 but not 101.
  bool CanAfford(int64_t cost, const std::string& currencyID = {}) override {
    return FetchCurrentMoney(currencyID) >= cost;
  }

  std::optional<std::string> GetGameRewardCurrencyID() const override;
  std::optional<std::vector<std::string>> GetGameCurrenciesNimba() const override;
  void SetStageStartingMoney(const std::string& currencyID) override;
  int64_t GetMoneyEarnedOnCurrentStage(const std::string& currencyID) const override;

 protected:
  // Only with a settings document whose game-core settings enable bank analytics.
  static void SendBankAnalyticsEvent(const std::string& eventType, int32_t money, int64_t total,
                                     const std::optional<std::string>& context, const std::string& rewardType);

  // Not owned, and null until InitialiseBank; the getters that use it test for that.
  IDelegate* m_bankDelegate = nullptr;
  std::map<std::string, int64_t> m_moneyAtStartOfStage;
  // Balance per currency as read at the last MoneyValueChanged event, not the amount that event
  // carried.
  std::map<std::string, int64_t> m_newBankValue;

 private:
  void OnMoneyValueChanged(const std::string& currencyID);
};

class NimbaBank final : public BaseBank {
 public:
  static constexpr const char* OVERRIDE_MONEY_DESCRIPTION = "OverrideMoney";

  ~NimbaBank() override;

  void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                const std::string& currencyID = {}) override;
  void OverrideMoney(int64_t money, const std::string& currencyID = {}) override;
  bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID = {}) override;
  int64_t FetchCurrentMoney(const std::string& currencyID = {}) override;
  void InitialiseBank(IDelegate* del) override;
  void Dispose() override;

  const std::vector<std::string>& GetCurrencies() const { return m_currencies; }

 private:
  // Returns a reference to the member or to the caller's own string, so the result must not
  // outlive the argument. The money methods copy it into a local.
  const std::string& Resolve(const std::string& currencyID) const {
    return currencyID.empty() ? m_defaultCurrency : currencyID;
  }
  // The journal holds 32-bit amounts: a larger one is clamped, with a warning, never wrapped.
  static int32_t JournalAmount(int64_t amount);
  void DoTransaction(const std::string& currencyID, int64_t amount, const std::string& description);
  void OnBalanceChanged();
  int Index(const std::string& currencyID) const;

  std::string m_defaultCurrency;
  std::vector<std::string> m_currencies;
  // Last known balance of the currency at the same index in m_currencies; the two must keep equal
  // length.
  std::vector<int64_t> m_prevMoney;
  // True while the market listeners are registered, so Dispose removes them once.
  bool m_listening = false;
};

class LocalBank final : public BaseBank {
 public:
  // Old preference key, used alone for the empty id and as a prefix for the others.
  static constexpr const char* OLD_SIMPLE_BANK_KEY = "simple_bank_money";

  void AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                const std::string& currencyID = {}) override;
  void OverrideMoney(int64_t money, const std::string& currencyID = {}) override;
  bool Purchase(int64_t cost, const std::string& description, const std::string& currencyID = {}) override;
  int64_t FetchCurrentMoney(const std::string& currencyID = {}) override;
  void InitialiseBank(IDelegate* del) override;

 private:
  static void Save(const std::string& currencyID, int64_t value);
  // Can run at every start: moved keys are deleted, so a later run finds nothing left to move.
  void MoveOldBalances();
};

}  // namespace ZQGameCore
