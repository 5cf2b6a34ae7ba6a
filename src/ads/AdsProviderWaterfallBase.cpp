/*
 * Picks the provider with the highest bid among those added, and tells it who came second.
 * GetWinningProviderToUse reads each provider's revenue, finds winner and runner-up, and hands the
 * winner the runner-up's bid together with a JSON summary of all providers' records. That summary
 * is first encoded with each record as a quoted string, then BeautifyJsonSubstring turns those
 * strings back into nested objects. The order of adding matters, since it settles ties.
 */
#include "ads/AdsProviderWaterfallBase.h"

#include <string_view>
#include <utility>

#include "core/json/JsonCodec.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JsonSerializer.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAds::Ads {

namespace {

// Quotes that wrap a nested object's text go, and so does every escape.
std::string Unquote(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') continue;
    // For example, {"A":"{\"x\":1}"} becomes {"A":{"x":1}}: the backslashes go, and so do the
    // quote before the inner "{" and the one after its "}".
    if (c == '"' && ((i + 1 < text.size() && text[i + 1] == '{') || (i > 0 && text[i - 1] == '}'))) continue;
    out.push_back(c);
  }
  return out;
}

// The re-encoded object, or none when the text does not decode. Numbers keep double precision, so
// a bid of 0.1 stays 0.1 rather than the float nearest to it.
std::optional<std::string> Reencode(const std::string& text) {
  bool success = false;
  const ZQCore::Json::Value value = ZQCore::Json::Decode(text, ZQCore::Json::kExactNumberRules, success);
  if (!success) return std::nullopt;
  std::string encoded = ZQCore::Utils::JsonSerializer::JsonEncode(value);
  // An empty or "null" encoding counts as a failure too, so the caller tries one level deeper
  // instead of losing the text.
  if (encoded.empty() || encoded == "null") return std::nullopt;
  return encoded;
}

}  // namespace

void AdsProviderWaterfallBase::AddProviderToTheWaterfall(const Provider& provider) {
  // Null providers are kept out because the loops below dereference entries unchecked. For a
  // repeated name, the first provider stays.
  if (!provider || IsProviderInTheWaterfall(provider->GetProviderName())) return;
  m_listOfProviders.push_back(provider);
}

bool AdsProviderWaterfallBase::IsProviderInTheWaterfall(const std::string& providerName) const {
  for (const Provider& provider : m_listOfProviders) {
    if (provider->GetProviderName() == providerName) return true;
  }
  return false;
}

// None means either no loaded ad or an ad without a bid; the choice below treats both alike.
std::optional<double> AdsProviderWaterfallBase::RevenueOf(const Provider& provider) {
  std::optional<CoreMediatorImpressionData> data = GetCoreImpressionData(provider.get());
  return data ? data->Revenue : std::nullopt;
}

AdsProviderWaterfallBase::Provider AdsProviderWaterfallBase::GetWinningProviderToUse() {
  if (m_listOfProviders.empty()) return nullptr;
  // A sole provider wins without its revenue being read, so it is returned even with nothing
  // loaded. Its competitor data has no bid and an empty name.
  if (m_listOfProviders.size() == 1) {
    const Provider& only = m_listOfProviders.front();
    SetCompetitorData(GetCompetitorData(std::nullopt, "", GetAllCompetitorsJson()), *only);
    return only;
  }
  // One read per provider: a record is built afresh on every call.
  std::vector<std::optional<double>> revenues;
  revenues.reserve(m_listOfProviders.size());
  for (const Provider& provider : m_listOfProviders) revenues.push_back(RevenueOf(provider));

  std::optional<std::size_t> winner;
  for (std::size_t i = 0; i < revenues.size(); ++i) {
    // The strict comparison leaves a tie with the earlier provider. Bids of 0.4, none, 0.7 and 0.4
    // make index 2 the winner and, in the loop below, index 0 the runner-up.
    if (revenues[i] && (!winner || *revenues[i] > *revenues[*winner])) winner = i;
  }
  // With no bid at all there is no winner, and no provider receives competitor data.
  if (!winner) return nullptr;
  const Provider& winning = m_listOfProviders[*winner];
  const std::string winnerName = winning->GetProviderName();
  std::optional<std::size_t> runnerUp;
  for (std::size_t i = 0; i < revenues.size(); ++i) {
    // Skips by name rather than by index, so a provider never competes with a bid under its own
    // name.
    if (!revenues[i] || m_listOfProviders[i]->GetProviderName() == winnerName) continue;
    if (!runnerUp || *revenues[i] > *revenues[*runnerUp]) runnerUp = i;
  }
  std::optional<double> bestBid;
  std::string competitorName;
  if (runnerUp) {
    bestBid = revenues[*runnerUp];
    competitorName = m_listOfProviders[*runnerUp]->GetProviderName();
  }
  SetCompetitorData(GetCompetitorData(bestBid, std::move(competitorName), GetAllCompetitorsJson()), *winning);
  return winning;
}

CoreCompetitorImpressionData AdsProviderWaterfallBase::GetCompetitorData(
    std::optional<double> competitorBestBid, std::string competitorName,
    std::optional<std::string> allCompetitorsAuctionResultJson) {
  return CoreCompetitorImpressionData(competitorBestBid, std::move(competitorName),
                                      std::move(allCompetitorsAuctionResultJson));
}

std::optional<std::string> AdsProviderWaterfallBase::GetAllCompetitorsJson() {
  const int64_t maximum = GetMediatorJsonMaxCount();
  ZQCore::Json::Table table;
  int64_t total = 0;
  int counter = 1;
  for (const Provider& provider : m_listOfProviders) {
    const std::optional<CoreMediatorImpressionData> data = GetCoreImpressionData(provider.get());
    std::string key = data ? data->MediatorName : std::string();
    // The counter rises here and again when the record is stored, so the numbers in generated keys
    // can have gaps.
    if (key.empty()) key = "mediator" + std::to_string(counter++);
    const std::string representation = data ? data->JsonRepresentation : std::string();
    // Two records under one mediator name share the key: the later replaces the earlier, and both
    // lengths count.
    total += static_cast<int64_t>(representation.size());
    // The limit applies to the running total, not to one record. With a limit of 4000 and records
    // of 3000 and 2000, the first is stored and the second becomes an error entry giving size
    // 5000. The total never falls, so every later provider gets an error entry as well.
    if (!representation.empty() && total <= maximum) {
      table.Set(std::move(key), representation);
      ++counter;
    } else if (total > maximum) {
      table.Set(key + std::to_string(counter),
                "{\"Error\": \"Json Size Too Big, Size: " + std::to_string(total) + " For " + key + "\"}");
    }
  }
  // A zero total means that no provider had a record text, so there is nothing to report.
  if (total <= 0) return std::nullopt;
  return BeautifyJsonSubstring(ZQCore::Utils::JsonSerializer::JsonEncode(ZQCore::Json::Value(std::move(table))));
}

int64_t AdsProviderWaterfallBase::GetMediatorJsonMaxCount() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings) return JSON_MAX_CHARACTER_COUNT;
  const auto adSettings = settings->GetAdSettings();
  // A setting of 0 counts as not set and selects the default.
  if (!adSettings || adSettings->mediatorJsonMaxCount == 0) return JSON_MAX_CHARACTER_COUNT;
  return adSettings->mediatorJsonMaxCount;
}

// From the first "{" to the last "}"; when that does not decode, the same again inside its outer
// braces. A loop, not a recursion, so a deeply nested text cannot exhaust the stack.
std::string AdsProviderWaterfallBase::BeautifyJsonSubstring(const std::string& str) {
  std::string prefix;
  std::vector<std::string> suffixes;
  std::string current = str;
  std::string result;
  while (true) {
    const std::size_t open = current.find('{');
    const std::size_t close = current.rfind('}');
    // Without a brace pair left, the remaining text is kept as it is.
    if (open == std::string::npos || close == std::string::npos || close < open) {
      result = std::move(current);
      break;
    }
    std::string cleaned = Unquote(std::string_view(current).substr(open, close - open + 1));
    try {
      if (std::optional<std::string> encoded = Reencode(cleaned)) {
        result = current.substr(0, open) + *encoded + current.substr(close + 1);
        break;
      }
    } catch (const std::exception&) {
      result = std::move(current);
      break;
    }
    // Peels one level: the outer braces and the text around them are set aside, and the search
    // goes on inside. Each round removes at least two characters, so the loop ends.
    prefix += current.substr(0, open) + "{";
    suffixes.push_back("}" + current.substr(close + 1));
    current = cleaned.size() >= 2 ? cleaned.substr(1, cleaned.size() - 2) : std::string();
  }
  std::string out = std::move(prefix);
  out += result;
  // Closing parts were collected from the outside in, so they are appended in reverse, innermost
  // first.
  for (auto it = suffixes.rbegin(); it != suffixes.rend(); ++it) out += *it;
  return out;
}

}  // namespace ZQAds::Ads
