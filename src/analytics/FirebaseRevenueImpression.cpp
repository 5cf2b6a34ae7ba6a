/*
 * Once started, turns each paid-impression event into one log call carrying the mediator, network,
 * ad unit, format and value. The m_listening flag pairs the single subscription with its removal
 * in the destructor.
 */
#include "analytics/FirebaseRevenueImpression.h"

#include <utility>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/CoreMediatorImpressionData.h"
#include "engine/CrashReporter.h"

namespace ZQCore::Firebase {

namespace Sdk = Engine::CrashReporter;

FirebaseRevenueImpression::~FirebaseRevenueImpression() {
  if (m_listening) ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Remove(this);
}

void FirebaseRevenueImpression::InitFirebaseRevenueImpression() {
  // A second subscription would report each impression's revenue twice.
  if (m_listening) return;
  m_listening = true;
  ZQAds::Ads::AdEvents::OnMediatorRevenuePaidEvent.Add(
      this, [this](const ZQAds::Ads::CoreMediatorImpressionData& data) { OnMediatorRevenuePaid(data); });
}

void FirebaseRevenueImpression::OnMediatorRevenuePaid(const ZQAds::Ads::CoreMediatorImpressionData& impressionData) {
  // The currency is fixed to USD and nothing is converted here, so Revenue has to arrive in US
  // dollars.
  std::vector<Sdk::Parameter> parameters{
      {Sdk::PARAMETER_AD_PLATFORM, impressionData.MediatorName},
      {Sdk::PARAMETER_AD_SOURCE, impressionData.AdNetworkName},
      {Sdk::PARAMETER_AD_UNIT_NAME, impressionData.AdUnitIdentifier},
      {Sdk::PARAMETER_AD_FORMAT, impressionData.AdFormatStandard},
      {Sdk::PARAMETER_VALUE, impressionData.Revenue.value_or(0.0)},
      {Sdk::PARAMETER_CURRENCY, std::string("USD")},
  };
  Sdk::LogEvent(Sdk::EVENT_AD_IMPRESSION, std::move(parameters));
}

}  // namespace ZQCore::Firebase
