/*
 * Each constructor builds one complete event: it sets the event name, then writes its arguments
 * under typed parameter kinds through SetDictValue. The kinds decide the keys, so changing one
 * changes what the event reports.
 */
#include "analytics/EconomySchemas.h"

namespace ZQAnalytics::Analytics {

using Kinds = AnalyticParameterTypes;

BankTransactionSchema::BankTransactionSchema(const std::string& eventType, int money, int64_t totalMoney,
                                             const std::optional<std::string>& context,
                                             const std::string& rewardType) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameCurrencyType>(eventType);
  SetDictValue<Kinds::AppActionValue>(money);
  SetDictValue<Kinds::GameCurrencyBalance>(totalMoney);
  // The reward type goes under AppActionContext and the optional context under
  // GameCurrencyContext; both are texts, so a swap would still compile.
  SetDictValue<Kinds::AppActionContext>(rewardType);
  SetDictValue<Kinds::GameCurrencyContext>(context);
}

CurrencyTransactionSchema::CurrencyTransactionSchema(CurrencyType currencyType, const std::string& currencyCode,
                                                     int64_t currencyValue, int64_t newBalance,
                                                     const std::string& description) {
  m_eventName = EVENT_NAME;
  std::string type = "hard_currency";
  // A SOFT currency with the code "gems" gives "soft_currency_gems"; the empty code is handled
  // apart so that no underscore is left at the end.
  if (currencyType != CurrencyType::HARD) type = currencyCode.empty() ? "soft_currency" : "soft_currency_" + currencyCode;
  SetDictValue<Kinds::GameCurrencyType>(type);
  SetDictValue<Kinds::GameCurrencyAdjustment>(currencyValue);
  SetDictValue<Kinds::GameCurrencyBalance>(newBalance);
  SetDictValue<Kinds::GameCurrencyContext>(description);
}

GameItemSchema::GameItemSchema(const std::string& itemID, int quantity, const std::string& context) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameItemContext>(context);
  SetDictValue<Kinds::GameItemType>(itemID);
  SetDictValue<Kinds::GameItemValue>(quantity);
}

}  // namespace ZQAnalytics::Analytics
