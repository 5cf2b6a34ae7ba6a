/*
 * Chooses the special offer to show at a location and opens its popup. SetSpecialOffers takes the
 * list that came with the catalogue and starts the picture downloads, whose callbacks fill a map
 * by offer id. TryShowSpecialOfferAtLocation asks FindValidOffer, which tries IsValid on the
 * offers in list order. The repeat and cool-down rules read counters that
 * SpecialOfferPopup::Initialise saves when an offer is shown, so the two must agree on keys and
 * units. An offer can become valid later without a new list, for instance once its picture is in.
 */
#include "economy/SpecialOfferManager.h"

#include <optional>
#include <utility>

#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/WebImage.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/ResourceFormat.h"
#include "economy/ProductManager.h"
#include "economy/SpecialOfferPopup.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "server/EconomyRecords.h"

namespace ZQMarket {

namespace {

using ZQServer::Requests::ProductSpecialOffer;
using Bucket = ZQCore::SaveData::BucketSpecialOffer;

bool Reachable() {
  return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

// No product or no registered market counts as not purchased; the registration test comes before
// Market() is called.
bool Purchased(const ZQCore::Services::IMarketManager::Product& product) {
  return product && ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market) &&
         ZQCore::Umbrella::Market().HasPurchasedProduct(product);
}

// The current value of a known condition; none for an unknown one.
std::optional<int64_t> ConditionValue(const std::string& type, int64_t now) {
  const ZQCore::Services::IUseStatsManager* stats = ZQCore::Umbrella::Core().GetUseStats();
  // Without use statistics these conditions read 0, so a trigger that asks for 1 or more is not
  // met.
  const auto count = [stats](auto read) -> int64_t { return stats ? static_cast<int64_t>(read(*stats)) : 0; };
  if (type == SpecialOfferManager::BOOT_COUNT) return count([](const auto& s) { return s.GetNumberOfBoots(); });
  if (type == SpecialOfferManager::SESSION_COUNT) return count([](const auto& s) { return s.GetNumberOfSessions(); });
  if (type == SpecialOfferManager::TIME_SINCE_INSTALL)
    return count([](const auto& s) { return s.GetTimeSinceInstallTime(); });
  // In milliseconds, and measured across offers, as the key carries no offer id. Before the first
  // showing the saved time is 0, so the result is the whole time since the epoch and passes any
  // ordinary trigger.
  if (type == SpecialOfferManager::TIME_SINCE_LAST_OFFER)
    return now - ZQCore::Umbrella::Core().GetLong(Bucket::LAST_OFFER_TIME, 0);
  if (type == SpecialOfferManager::TIME_SINCE_SESSION_START)
    return count([](const auto& s) { return s.GetTimeSinceSessionStartTime(); });
  if (type == SpecialOfferManager::INTERSTITIALS_WATCHED)
    return count([](const auto& s) { return s.GetInterstitialsWatched(); });
  // Distinct from a value of 0: IsValid treats an unknown condition differently from one that is
  // not met.
  return std::nullopt;
}

}  // namespace

// The map exists from the start, so GetPicture can search it without a null check.
SpecialOfferManager::SpecialOfferManager()
    : m_specialOfferTextures(std::make_shared<std::map<std::string, Picture>>()) {}

SpecialOfferManager::~SpecialOfferManager() { ZQCore::Utils::WebImage::CancelRequest(CANCEL_KEY); }

// Pictures already loaded are kept, so an offer that returns in a new list can be shown before its
// download is repeated.
void SpecialOfferManager::SetSpecialOffers(std::vector<Offer> offers) {
  m_specialOffers = std::move(offers);
  LoadImages();
}

void SpecialOfferManager::LoadImages() {
  const std::string& base = ZQCore::WebResources::ContentDelivery::BaseAddress();
  for (const Offer& offer : m_specialOffers) {
    if (!offer || offer->imageURL.empty()) continue;
    // The address is appended to the host's base as it stands, which makes sense for a relative
    // path alone.
    if (!ZQCore::WebResources::ResourceFormat::IsRelativePath(offer->imageURL)) {
      Engine::Log::Warning("SpecialOfferManager: offer " + offer->objectID + " has a picture address that is not a "
                           "relative path; no picture is asked for");
      continue;
    }
    if (base.empty()) continue;  // no picture host: nothing loads
    // The callback holds the map weakly and the id by value, so it needs neither the manager nor
    // the offer list to be alive when the picture arrives.
    const std::weak_ptr<std::map<std::string, Picture>> textures = m_specialOfferTextures;
    const std::string id = offer->objectID;
    ZQCore::Utils::WebImage::Request(
        base + offer->imageURL,
        ZQCore::Utils::WebImage::SuccessCallback(this,
                                                 [textures, id](std::shared_ptr<Engine::Texture2D> picture, bool) {
                                                   if (const auto held = textures.lock()) (*held)[id] = std::move(picture);
                                                 }),
        {}, {}, CANCEL_KEY, ZQCore::Utils::WebImage::NO_TIMEOUT);
  }
}

// An entry that holds a null picture reads the same as no entry: not loaded.
SpecialOfferManager::Picture SpecialOfferManager::GetPicture(const std::string& offerID) const {
  const auto found = m_specialOfferTextures->find(offerID);
  return found == m_specialOfferTextures->end() ? nullptr : found->second;
}

bool SpecialOfferManager::TryShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopup) {
  if (ZQCore::PopUpBase::IsTherePopupActive() && !allowOverOtherPopup) return false;
  // Without a delegate the name stays empty and nothing is shown.
  const std::string prefab = m_delegate ? m_delegate->GetSpecialOfferPrefab() : std::string();
  if (prefab.empty()) return false;
  const Offer offer = FindValidOffer(location);
  if (!offer) return false;
  auto* popup = ZQCore::PopUpBase::ShowPopup<SpecialOfferPopup>(prefab, [] {});
  if (!popup) {
    Engine::Log::Warning("SpecialOfferManager: the special-offer template " + prefab + " did not open");
    return false;
  }
  // Initialise records the showing, so it runs only once the popup has opened; a template that
  // fails to open uses up none of the offer's repeats.
  popup->Initialise(offer, offer->imageURL.empty() ? nullptr : GetPicture(offer->objectID));
  return true;
}

SpecialOfferManager::Offer SpecialOfferManager::FindValidOffer(const std::string& location) const {
  if (!Reachable()) return nullptr;
  for (const Offer& offer : m_specialOffers) {
    if (offer && IsValid(*offer, location)) return offer;
  }
  return nullptr;
}

bool SpecialOfferManager::IsValid(const ProductSpecialOffer& offer, const std::string& location) const {
  // Gives null for an empty code, an unknown one or a missing product manager, and null then
  // counts as not purchased.
  const auto product = [this](const std::string& code) {
    return code.empty() || !m_productManager ? nullptr : m_productManager->GetProductWithCode(code);
  };
  // Ownership.
  if (const auto old = product(offer.oldProductCode); old && Purchased(old)) {
    // An owned old product rules the offer out unless it is consumable. The offered product's own
    // ownership is looked at when the old one is absent or not owned.
    if (!old->consumable) return false;
  } else if (const auto offered = product(offer.productCode); offered && Purchased(offered) && !offered->consumable) {
    return false;
  }
  // Location.
  if (offer.locations && !offer.locations->empty()) {
    // Names must match exactly; a missing or empty list allows any location.
    bool listed = false;
    for (const std::string& entry : *offer.locations) listed = listed || entry == location;
    if (!listed) return false;
  }
  // Picture.
  if (!offer.imageURL.empty() && !GetPicture(offer.objectID)) return false;
  // Repeats and cool-downs.
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  const int shown = core.GetInt(Bucket::REPEAT_SHOWN_COUNT, 0, offer.objectID);
  // The limit counts repeats after the first showing: with a repeatCount of 2 the offer passes at
  // 0, 1 and 2 showings and fails at 3, so it appears three times. -1 means no limit.
  if (offer.repeatCount != -1 && shown > offer.repeatCount) return false;
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  // Cool-downs start with the first showing, and the three must all have run out. With
  // cooldownBoots 3 and a last showing at boot 10, boot 12 gives 2 and is refused, while boot 13
  // passes.
  if (shown > 0) {
    const ZQCore::Services::IUseStatsManager* stats = core.GetUseStats();
    const int boots = stats ? stats->GetNumberOfBoots() : 0;
    const int sessions = stats ? stats->GetNumberOfSessions() : 0;
    if (now - core.GetLong(Bucket::REPEAT_COOLDOWN_LAST_SHOWN_TIME, 0, offer.objectID) < offer.cooldownTimer) return false;
    if (boots - core.GetInt(Bucket::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, 0, offer.objectID) < offer.cooldownBoots)
      return false;
    if (sessions - core.GetInt(Bucket::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, 0, offer.objectID) <
        offer.cooldownSessions)
      return false;
  }
  // Triggers.
  if (!offer.triggers || offer.triggers->empty()) return false;
  bool first = true;
  for (const auto& trigger : *offer.triggers) {
    const std::optional<int64_t> value = trigger ? ConditionValue(trigger->conditionType, now) : std::nullopt;
    // A null trigger or an unknown condition refuses the offer when it comes first and is passed
    // over further down the list. A known one is met from its value upwards: a boot_count of 5
    // fails at 4 boots and passes at 5.
    if (!value) {
      if (first) return false;
    } else if (*value < trigger->value) {
      return false;
    }
    first = false;
  }
  return true;
}

}  // namespace ZQMarket
