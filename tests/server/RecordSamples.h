/*
 * Holds JSON texts only, with no code that runs: each constant is a view of a raw string literal,
 * so it lives as long as the program and can be included from several source files. Nothing here
 * parses the texts, so a slip in one shows up only when a test decodes it. Some ids and codes are
 * shared between samples, which makes a product, its category, its currency and its item refer to
 * each other; renaming one means changing the samples that point to it.
 */
#pragma once
// One reply table per shared record class, every key present at every depth with a value that is
// not its default, keys in declaration order (documents start with the five identity keys). 64-bit fields hold values
// that only fit 64 bits and float fields hold fractions, so each reads and writes back in its kind.
#include <string_view>

namespace ServerTest::Samples {

// The balances are a table keyed by currency code, not a list. The coin key is the code of
// kCurrency; gem has no currency sample of its own.
inline constexpr std::string_view kBank = R"({"object_id": "bank1", "object_type": "bank",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "balances": {"coin": 150, "gem": 2}})";

// The rule list stands before the name here but after the code in kInventoryItem. Key order is
// part of the data, so the two must not be brought into line. The one rule carries the same values
// as kPurchaseRule.
inline constexpr std::string_view kCurrency = R"({"object_id": "cur1", "object_type": "currency",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "purchase_rules": [{"product_code": "pack", "multiplier": 2, "quantity": 3}],
  "name": "Coin", "plural": "Coins", "code": "coin", "gifted_at_registration": 100, "image_url": "http://c/i.png"})";

// The object_type is base_inventory, which the constant's name does not show. The balances are
// keyed by item code: car_red belongs to kInventoryItem, and boost stands at 4, the
// original_quantity in kConsumptionOperations.
inline constexpr std::string_view kInventory = R"({"object_id": "inv1", "object_type": "base_inventory",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "balances": {"car_red": 1, "boost": 4}, "player_id": "p1"})";

// Its three references resolve inside this header: cat1 is kInventoryCategory, grp1 is
// kInventoryGroup and rare1 is kItemRarity.
inline constexpr std::string_view kInventoryItem = R"({"object_id": "item1", "object_type": "inventory_item",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "name": "Red car", "description": "Fast", "consumable": true, "client_id": "client-7",
  "item_category_id": "cat1", "inventory_group_id": "grp1", "image_url": "http://c/car.png", "code": "car_red",
  "purchase_rules": [{"product_code": "car_pack", "multiplier": 1, "quantity": 5}], "max_quantity": 9,
  "item_rarity_id": "rare1"})";

inline constexpr std::string_view kInventoryGroup = R"({"object_id": "grp1", "object_type": "inventory_group",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "name": "Cars", "description": "All cars", "code": "cars", "image_url": "http://c/cars.png"})";

inline constexpr std::string_view kInventoryCategory = R"({"object_id": "cat1",
  "object_type": "inventory_item_category", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "name": "Vehicles", "code": "vehicles"})";

// Has the same seven keys as kInventoryCategory, so only the object_type and the values tell the
// two apart. Both kProduct and kProductSpecialOffer name pcat1 as their category.
inline constexpr std::string_view kProductCategory = R"({"object_id": "pcat1", "object_type": "product_category",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "name": "Offers", "code": "offers"})";

// The weight 0.25 is a power of two, so it is exact in a float and comes back unchanged; 0.1 would
// be rounded and print differently once widened to a double.
inline constexpr std::string_view kItemRarity = R"({"object_id": "rare1", "object_type": "item_rarity",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "name": "Rarity.Rare", "description": "Hard to find", "code": "rare", "weight": 0.25, "payback": 7})";

// Has none of the five identity keys, because a rule is a part inside a currency or an item and
// not a document of its own.
inline constexpr std::string_view kPurchaseRule = R"({"product_code": "pack", "multiplier": 2, "quantity": 3})";

inline constexpr std::string_view kMutationHistoryData = R"({"object_id": "mh1",
  "object_type": "mutation_history_data", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "current_mutation_index": 42})";

// Three levels deep: document, operation, transaction. The dates run on from level to level (1 to
// 3, 4 to 6, 7 to 9 in the last digit), so a date read at the wrong level shows up. The quantities
// agree as well: 4 boosts less the 2 consumed leaves new_quantity 2.
inline constexpr std::string_view kConsumptionOperations = R"({"object_id": "ops1",
  "object_type": "consume_response_operation", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "operations": [{"object_id": "op1", "object_type": "op",
  "deleted_on": 10000000004, "created_on": 10000000005, "updated_on": 10000000006, "item_code": "boost",
  "consume": 2, "consumption_successful": true, "transactions": [{"object_id": "t1", "object_type": "tx",
  "deleted_on": 10000000007, "created_on": 10000000008, "updated_on": 10000000009, "resource_code": "boost",
  "new_quantity": 2, "original_quantity": 4}]}]})";

// Key styles are mixed and must stay so: currencyCode and rewardVideoRequirement sit beside
// snake_case keys. The top-level description, description_2 and description_3 are separate from
// description_1 to description_4 in the descriptions table, and have other values so that a mix-up
// is noticed. The five counts in extra_data run from 1 to 5 for the same reason. Here order is a
// number, unlike the list of ids called order in a reply.
inline constexpr std::string_view kProduct = R"({"object_id": "prod1", "object_type": "product",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "client_id": "com.swervix.pack", "consumable": true, "active": true, "code": "pack", "name": "Coin pack",
  "image_url": "http://c/pack.png", "currencyCode": "GBP", "priceCountry": "GB", "description": "d1",
  "description_2": "d2", "description_3": "d3", "category_id": "pcat1", "sub_category": "coins",
  "product_type": "iap", "order": 3,
  "costs": [{"value": 100, "related_object_type": "currency", "related_code": "coin", "id": "cost1"},
            {"value": 5, "related_object_type": "currency", "related_code": "gem", "id": "cost2"}],
  "side_effects": [{"quantity": 100, "related_object_type": "currency", "related_code": "coin",
                    "related_object_id": "cur1"},
                   {"quantity": 1, "related_object_type": "inventory_item", "related_code": "car_red",
                    "related_object_id": "item1"}],
  "extra_data": {"cost_url": "http://c/cost", "cost_facebook_share": true, "cost_facebook_invite": true,
                 "cost_facebook_like": true, "cost_twitter_follow": true, "cost_challenge_count": 1,
                 "cost_point_count": 2, "cost_star_count": 3, "rewardVideoRequirement": 4,
                 "levelUnlockRequirement": 5},
  "descriptions": {"description_1": "a", "description_2": "b", "description_3": "c", "description_4": "d",
                   "banner_text_1": "e", "banner_text_2": "f", "rosette_text_1": "g", "rosette_text_2": "h"},
  "show_in_shop": true})";

// Besides the dates, two numbers go past the 32-bit limit of 2147483647: the trigger value
// 10000000010 and the cooldown_timer 86400000000. The old_product_code is the code of kProduct.
inline constexpr std::string_view kProductSpecialOffer = R"({"object_id": "offer1",
  "object_type": "product_special_offer", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "product_code": "pack_sale", "old_product_code": "pack", "category_id": "pcat1",
  "image_url": "http://c/sale.png", "title": "Sale", "subtitle": "Today only", "body": "Half price",
  "current_pricing_descriptor": "now", "previous_pricing_descriptor": "before",
  "locations": ["shop", "start"], "triggers": [{"condition_type": "level", "value": 10000000010}],
  "repeat_count": 2, "cooldown_timer": 86400000000, "cooldown_sessions": 3, "cooldown_boots": 4})";

// Both campaign lists hold elements with the same keys but different values, so swapping the lists
// is noticed. The fractions are sums of powers of two, for example 0.375 = 0.25 + 0.125, and so
// are exact as floats.
inline constexpr std::string_view kXPromoStruct = R"({"object_id": "xs1", "object_type": "xpromo_struct",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "current_ltv": 1.5, "max_impressions_per_session": 3, "impression_cooldown_count": 2,
  "impression_cooldown_ms": 30000,
  "ordered_campaigns": [{"object_id": "c1", "object_type": "campaign", "deleted_on": 10000000004,
    "created_on": 10000000005, "updated_on": 10000000006, "xpromo_creative_id": "cr1",
    "xpromo_campaign_id": "camp1", "campaign_type": "boost", "click_url": "http://c/click",
    "tenjin_campaign_name": "Swervix boost", "xpromo_campaign_impression_index": 4, "probability": 0.75,
    "min_ltv": 0.5, "max_bid": 2.5, "min_bid": 0.125}],
  "weighted_campaigns": [{"object_id": "c2", "object_type": "campaign", "deleted_on": 10000000007,
    "created_on": 10000000008, "updated_on": 10000000009, "xpromo_creative_id": "cr2",
    "xpromo_campaign_id": "camp2", "campaign_type": "ml", "click_url": "http://c/click2",
    "tenjin_campaign_name": "Swervix ml", "xpromo_campaign_impression_index": 1, "probability": 0.25,
    "min_ltv": 0.0625, "max_bid": 3.5, "min_bid": 0.375}]})";

// Two stages, the first with two timers and the second with one. The dates count through the text
// in reading order, three per object: creative 1 to 3, s1 4 to 6, tm1 7 to 9, tm2 10 to 12, s2 13
// to 15, tm3 16 to 18. Six objects give 18 different dates, so a value taken from a neighbour
// cannot pass.
inline constexpr std::string_view kXPromoCreative = R"({"object_id": "cr1", "object_type": "xpromo_creative",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "name": "Trailer", "ad_type": "rv", "target_game_id": "game2", "orientation": "landscape",
  "stages": [{"object_id": "s1", "object_type": "stage", "deleted_on": 10000000004, "created_on": 10000000005,
              "updated_on": 10000000006, "url": "http://c/intro.mp4", "asset_type": "mp4",
              "timers": [{"object_id": "tm1", "object_type": "timer", "deleted_on": 10000000007,
                          "created_on": 10000000008, "updated_on": 10000000009, "key": "skip", "value": 5},
                         {"object_id": "tm2", "object_type": "timer", "deleted_on": 10000000010,
                          "created_on": 10000000011, "updated_on": 10000000012, "key": "close", "value": 9}]},
             {"object_id": "s2", "object_type": "stage", "deleted_on": 10000000013, "created_on": 10000000014,
              "updated_on": 10000000015, "url": "http://c/end.html", "asset_type": "html5",
              "timers": [{"object_id": "tm3", "object_type": "timer", "deleted_on": 10000000016,
                          "created_on": 10000000017, "updated_on": 10000000018, "key": "duration",
                          "value": 15}]}]})";

// The bid, model_bid and ltv differ from each other and are exact as floats, so a swapped pair is
// noticed.
inline constexpr std::string_view kXPromoPredict = R"({"object_id": "pr1",
  "object_type": "xpromo_predict_creative", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "app_creative_campaign_id": "camp1", "app_creative_target_game_id": "game2",
  "bid": 1.25, "model_bid": 1.75, "ltv": 0.5, "ad_type": "int", "ad_unit": "unit-1"})";

// The timer_ms of 10000000000 needs 64 bits, while ad_index and loop_count are small. The location
// loc1 is kCrossPromotionLocationInfo.
inline constexpr std::string_view kCrossPromotionAd = R"({"object_id": "ad1", "object_type": "cross_promotion_ad",
  "deleted_on": 10000000001, "created_on": 10000000002, "updated_on": 10000000003,
  "location_id": "loc1", "name": "Widget ad", "ad_index": 2, "video_url": "http://c/ad.mp4", "loop_count": 3,
  "status": "active", "actioned_url": "http://c/store", "backup_image_url": "http://c/ad.png",
  "timer_ms": 10000000000})";

// The custom_settings table is free-form, so it mixes an integer, a fraction, text, a boolean, a
// null, a list of unlike elements and an empty table. The null and the empty table are the entries
// a careless copy would lose.
inline constexpr std::string_view kCrossPromotionLocationInfo = R"({"object_id": "loc1",
  "object_type": "cross_promotion_location", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "name": "start_screen", "mute": true, "show_ads": true, "daily_reset": true,
  "custom_settings": {"adsBetween": 3, "ratio": 0.5, "label": "x", "on": true, "none": null,
                      "nested": {"list": [1, "two", {"deep": [true]}], "empty": {}}}})";

// The entry with the later device_time comes first, so a reader that sorted the list by rising
// time would change the record.
inline constexpr std::string_view kGDPRConsentRecord = R"({"object_id": "gdpr1",
  "object_type": "gdpr_consent_record", "deleted_on": 10000000001, "created_on": 10000000002,
  "updated_on": 10000000003, "consents": [{"consent_id": "v2", "status": "consented",
  "device_time": 1709294400000}, {"consent_id": "v1", "status": "admin_revoked", "device_time": 10000000000}]})";

}  // namespace ServerTest::Samples
