/*
 * Turns an optional currency id into the plain string that money listeners receive.
 */
#include "frontend/GameCoreEvents.h"

namespace ZQGameCore {

void GameCoreEvents::SendMoneyValueChanged(int64_t rewardAmount, const std::optional<std::string>& currencyID,
                                           int64_t diffAmount) {
  // With no listener, no string is copied.
  if (MoneyValueChanged.empty()) return;
  MoneyValueChanged.Send(rewardAmount, currencyID ? *currencyID : std::string(), diffAmount);
}

}  // namespace ZQGameCore
