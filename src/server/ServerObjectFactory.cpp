/*
 * Holds the list of record classes by object type and makes new records from it. Registration
 * appends an entry to the list and stores its position in an index. Lookups by key go through the
 * index, while lookups by class scan the list. Registering a class also makes one throwaway
 * record, so its mapping table exists before a reply is read into it.
 */
#include "server/ServerObjectFactory.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Statics.h"
#include "server/CrossPromotionRecords.h"
#include "server/EconomyRecords.h"
#include "server/GDPRConsentRecord.h"
#include "server/Player.h"
#include "server/XPromoRecords.h"
#include "settings/GameSettings.h"

namespace ZQServer::Server {
namespace {

struct Registration {
  std::string objectType;
  std::type_index type;
  ServerObjectFactory::Creator creator;
};

// With is_transparent here and std::equal_to<> in the map, find accepts a string_view without
// building a std::string. Both are needed for that.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

// m_idFuncs and m_idTypes of the Part, kept as one list in registration order with an index by key.
struct Registry {
  std::vector<Registration> entries;
  // Values are positions in entries, not pointers, so they stay right when the vector grows and
  // moves its elements.
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> byObjectType;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();  // leaked on purpose: no work in static destructors
  return *registry;
}

// The result points into the entries vector, so it must not be kept across a later Register or a
// reset.
const Registration* Find(std::string_view objectType) {
  if (objectType.empty()) return nullptr;
  const Registry& registry = TheRegistry();
  const auto it = registry.byObjectType.find(objectType);
  return it == registry.byObjectType.end() ? nullptr : &registry.entries[it->second];
}

}  // namespace

void ServerObjectFactory::Register(std::string objectType, std::type_index type, Creator creator) {
  Registry& registry = TheRegistry();
  if (objectType.empty() || registry.byObjectType.contains(objectType)) return;
  // A reset leaves entries empty again, so the next registration hands over the reset hook once
  // more.
  if (registry.entries.empty()) {
    Engine::Statics::RegisterReset(&registry, [] {
      Registry& r = TheRegistry();
      // Both containers are cleared together; an index entry left behind would point past the end
      // of the list.
      r.byObjectType.clear();
      r.entries.clear();
    });
  }
  // The size before push_back is the new entry's position: with 3 entries present, the key maps to
  // 3. This line must come first, as the next one moves objectType away.
  registry.byObjectType.emplace(objectType, registry.entries.size());
  registry.entries.push_back({std::move(objectType), type, std::move(creator)});
  if (auto instance = registry.entries.back().creator()) instance->EnsureMappings();
}

std::shared_ptr<Requests::ServerObjectDocument> ServerObjectFactory::CreateInstance(std::string_view objectType) {
  const Registration* registration = Find(objectType);
  return registration ? registration->creator() : nullptr;
}

std::optional<std::type_index> ServerObjectFactory::GetRegisteredType(std::string_view objectType) {
  const Registration* registration = Find(objectType);
  if (!registration) return std::nullopt;
  return registration->type;
}

std::optional<std::string> ServerObjectFactory::GetObjectType(const std::type_info& type) {
  const std::type_index wanted(type);
  // The scan runs in registration order, so a class registered under two keys answers with the
  // earlier one.
  for (const Registration& registration : TheRegistry().entries) {
    if (registration.type == wanted) return registration.objectType;
  }
  return std::nullopt;
}

std::vector<std::string> ServerObjectFactory::GetRegisteredObjectTypes() {
  std::vector<std::string> objectTypes;
  for (const Registration& registration : TheRegistry().entries) objectTypes.push_back(registration.objectType);
  return objectTypes;
}

// A key the game registered earlier keeps the game's class, and the line here for that key does
// nothing. If "player" is already taken, Player is not added by this call, and GetObjectType finds
// it only if it was registered under another key.
void RegisterSharedServerObjects() {
  using namespace Requests;
  ServerObjectFactory::RegisterType<Player>("player");
  ServerObjectFactory::RegisterType<ZQGameSettings::GameSettings::GameSettings>("game");
  ServerObjectFactory::RegisterType<Product>("product");
  ServerObjectFactory::RegisterType<Bank>("bank");
  ServerObjectFactory::RegisterType<Currency>("currency");
  ServerObjectFactory::RegisterType<ProductCategory>("product_category");
  ServerObjectFactory::RegisterType<InventoryItem>("inventory_item");
  ServerObjectFactory::RegisterType<Inventory>("base_inventory");
  ServerObjectFactory::RegisterType<InventoryGroup>("inventory_group");
  ServerObjectFactory::RegisterType<InventoryCategory>("inventory_item_category");
  ServerObjectFactory::RegisterType<PurchaseRule>("purchase_rule");
  ServerObjectFactory::RegisterType<ItemRarity>("item_rarity");
  ServerObjectFactory::RegisterType<MutationHistoryData>("mutation_history_data");
  ServerObjectFactory::RegisterType<ProductSpecialOffer>("product_special_offer");
  ServerObjectFactory::RegisterType<ConsumptionOperations>("consume_response_operation");
  ServerObjectFactory::RegisterType<CrossPromotionAd>("cross_promotion_ad");
  ServerObjectFactory::RegisterType<CrossPromotionLocationInfo>("cross_promotion_location");
  ServerObjectFactory::RegisterType<XPromoStruct>("xpromo_struct");
  ServerObjectFactory::RegisterType<XPromoCreative>("xpromo_creative");
  ServerObjectFactory::RegisterType<XPromoPredict>("xpromo_predict_creative");
  ServerObjectFactory::RegisterType<GDPRConsentRecord>("gdpr_consent_record");
}

}  // namespace ZQServer::Server
