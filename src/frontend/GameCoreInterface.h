#pragma once
// The game-core scene interface: the loading-screen template and the bank configuration.
#include <string>
#include <vector>

#include "core/services/IBaseBank.h"
#include "economy/BankType.h"
#include "engine/GameObject.h"

namespace ZQGameCore {

class GameCoreInterface : public Engine::Component, public ZQCore::Services::IBaseBank::IDelegate {
 public:
  std::string m_loadingScreenTemplate;  // empty: no loading screen
  std::string m_gameRewardCurrencyID;
  BankType m_bankType = BankType::LOCAL_BANK;
  std::vector<std::string> m_currencies;

  BankType GetBankType() const { return m_bankType; }
  std::string GetGameRewardCurrencyID() override { return m_gameRewardCurrencyID; }
  std::vector<std::string> GetGameCurrenciesNimba() override { return m_currencies; }
};

}  // namespace ZQGameCore
