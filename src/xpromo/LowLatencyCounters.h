/*
 * Defines the records that the read and write structures fill, and how a visitor walks them. Each
 * record has a static Fields that hands over every field's name with a reference to it, nested
 * records included. The small records list their fields by hand; Impression and
 * XPromoPredictStructure are made from macro lists, expanded once for the members and once for the
 * visits, so the two cannot drift apart. Values pass from Player and the running Impression into
 * session entries and the payload, matched by field name.
 */
#pragma once
// The counter records of the low-latency counters service and of the prediction payload, in the
// record form of the engine's JSON utility (fields in declaration order). "pellar" names the
// network's own ads and "mopub" the mediation SDK's; the scopes are lifetime (no suffix), "_game",
// "_game_day", "_session" and "_creative".
#include <cstdint>
#include <optional>
#include <string>

namespace ZQXPromo::LowLatencyCounters {

// The rate is stored, not worked out on reading: it changes when a counting method or a reply sets
// it, and can lag behind counts merged from a reply.
struct Interstitial {
  int32_t impressions = 0;
  int32_t clicks = 0;
  float ctr = 0;

  // Self is the record type, const or not. With a const record the visitor gets const references
  // and can write it out; with a mutable one it can fill the fields in, so one list serves both
  // directions.
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    // The strings are the names used in the record text; a changed name no longer matches what the
    // service sends.
    visit("impressions", self.impressions);
    visit("clicks", self.clicks);
    visit("ctr", self.ctr);
  }
};

// The same three fields as Interstitial in a type of its own. The counting templates of the read
// structure take either, as they rely on the member names alone.
struct Reward {
  int32_t impressions = 0;
  int32_t clicks = 0;
  float ctr = 0;

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("impressions", self.impressions);
    visit("clicks", self.clicks);
    visit("ctr", self.ctr);
  }
};

// Used in two roles: as the cross-promotion half of a Player, and as the record of one creative,
// held in a map under the creative id.
struct Xpromo {
  Interstitial interstitial;
  Reward reward;

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    // Passes whole records, so the visitor has to go into each through its own Fields.
    visit("interstitial", self.interstitial);
    visit("reward", self.reward);
  }
};

// Has the layout of Xpromo but a separate type, so the two halves of a Player cannot be assigned
// to each other by mistake.
struct Mediator {
  Interstitial interstitial;
  Reward reward;

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("interstitial", self.interstitial);
    visit("reward", self.reward);
  }
};

// Default construction gives the zeros that EnsurePlayer starts from, and a "player" in a reply
// replaces the whole record. Session entries and the payload take their rows without a scope
// suffix from here.
struct Player {
  Xpromo xpromo;
  Mediator mediator;
  // Set by SetPlayerLTV or a reply. The write structure does not read it directly: app_user_ltv is
  // filled from the manager's GetCurrentLtv.
  float ltv = 0;

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("xpromo", self.xpromo);
    visit("mediator", self.mediator);
    visit("ltv", self.ltv);
  }
};

// The four counts of one kind ("impressions" or "clicks") and scope suffix, pellar before mopub.
#define ZQ_LLC_COUNTS(X, T, kind, suffix)              \
  X(T, previous_pellar_interstitial_##kind##suffix)   \
  X(T, previous_pellar_reward_##kind##suffix)         \
  X(T, previous_mopub_interstitial_##kind##suffix)    \
  X(T, previous_mopub_reward_##kind##suffix)
// The same with the pellar reward count of another type.
#define ZQ_LLC_COUNTS_MIXED(X, T, R, kind, suffix)     \
  X(T, previous_pellar_interstitial_##kind##suffix)   \
  X(R, previous_pellar_reward_##kind##suffix)         \
  X(T, previous_mopub_interstitial_##kind##suffix)    \
  X(T, previous_mopub_reward_##kind##suffix)
// Seven rates per scope: two units and their combined value for each network, then one over both.
// With suffix _game the last is previous_ctr_game; an empty suffix, as in ZQ_LLC_RATES(X, ),
// leaves the bare name. The creative scope has no mediator fields, so its three rates are listed
// singly.
#define ZQ_LLC_RATES(X, suffix)                        \
  X(float, previous_pellar_interstitial_ctr##suffix)  \
  X(float, previous_pellar_reward_ctr##suffix)        \
  X(float, previous_pellar_ctr##suffix)               \
  X(float, previous_mopub_interstitial_ctr##suffix)   \
  X(float, previous_mopub_reward_ctr##suffix)         \
  X(float, previous_mopub_ctr##suffix)                \
  X(float, previous_ctr##suffix)

// Applies the macro X to a type and a name per field. A new line here adds the member and its
// visit, but not its value: AddImpressionXPromo has to set that. The order here is the order in
// the record text. A type with a bare comma in it would split into two macro arguments, so it
// needs an alias first.
#define ZQ_LLC_IMPRESSION_FIELDS(X)                                                                     \
  X(std::string, ad_unit)                                                                               \
  X(std::string, app_creative_id)                                                                       \
  X(std::string, app_campaign_id)                                                                       \
  X(int64_t, event_timestamp_utc)                                                                       \
  X(int32_t, day)                                                                                       \
  X(int32_t, minute)                                                                                    \
  X(std::string, app_ad_location)                                                                       \
  X(std::string, app_creative_target_game_id)                                                           \
  X(double, app_user_ltv)                                                                               \
  X(bool, clicked)                                                                                      \
  X(bool, app_ad_no_fill)                                                                               \
  X(float, cost)                                                                                        \
  X(std::optional<std::string>, model_bid)                                                              \
  X(float, applied_bid)                                                                                 \
  X(std::optional<std::string>, pLTV)                                                                   \
  X(int32_t, app_ad_impressions_count)                                                                  \
  X(std::string, app_ad_unique_id)                                                                      \
  ZQ_LLC_COUNTS(X, int32_t, impressions, )                                                              \
  ZQ_LLC_COUNTS(X, int32_t, impressions, _game)                                                         \
  ZQ_LLC_COUNTS(X, int32_t, impressions, _game_day)                                                     \
  ZQ_LLC_COUNTS(X, int32_t, impressions, _session)                                                      \
  X(int32_t, previous_pellar_interstitial_impressions_creative)                                         \
  X(int32_t, previous_pellar_reward_impressions_creative)                                               \
  ZQ_LLC_COUNTS(X, int32_t, clicks, )                                                                   \
  ZQ_LLC_COUNTS(X, int32_t, clicks, _game)                                                              \
  ZQ_LLC_COUNTS(X, int32_t, clicks, _game_day)                                                          \
  ZQ_LLC_COUNTS(X, int32_t, clicks, _session)                                                           \
  X(int32_t, previous_pellar_interstitial_clicks_creative)                                              \
  X(int32_t, previous_pellar_reward_clicks_creative)                                                    \
  ZQ_LLC_RATES(X, )                                                                                     \
  ZQ_LLC_RATES(X, _game)                                                                                \
  ZQ_LLC_RATES(X, _game_day)                                                                            \
  ZQ_LLC_RATES(X, _session)                                                                             \
  X(float, previous_pellar_interstitial_ctr_creative)                                                   \
  X(float, previous_pellar_reward_ctr_creative)                                                         \
  X(float, previous_pellar_ctr_creative)

// The counts before one cross-promotion impression (an entry of the session list), and, as the one
// saved scope record, the running counts of the game, day and session scopes.
struct Impression {
// The empty braces zero the numbers, make the flags false and leave the optionals without a value,
// which the write structure relies on when it replaces a damaged record with {}. The macro stays
// defined for XPromoPredictStructure further down.
#define ZQ_LLC_MEMBER(T, name) T name{};
  ZQ_LLC_IMPRESSION_FIELDS(ZQ_LLC_MEMBER)

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
// #name turns the field's name into text, so member and key come from one word: day gives
// visit("day", self.day).
#define ZQ_LLC_VISIT(T, name) visit(#name, self.name);
    ZQ_LLC_IMPRESSION_FIELDS(ZQ_LLC_VISIT)
  }
};

// The wire types of the prediction payload: some counts are floats that carry whole numbers.
#define ZQ_LLC_PREDICT_FIELDS(X)                                                                        \
  X(std::string, player_idfv)                                                                           \
  X(std::string, game_device_model)                                                                     \
  X(int32_t, day)                                                                                       \
  X(int32_t, minute)                                                                                    \
  X(double, app_user_ltv)                                                                               \
  X(std::string, ad_unit)                                                                               \
  X(std::optional<std::string>, app_ad_location)                                                        \
  X(int32_t, app_ad_no_fill)                                                                            \
  X(double, cost)                                                                                       \
  ZQ_LLC_COUNTS(X, int32_t, impressions, )                                                              \
  ZQ_LLC_COUNTS(X, int32_t, impressions, _game)                                                         \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, impressions, _game_day)                                        \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, impressions, _session)                                         \
  X(int32_t, previous_pellar_interstitial_impressions_creative)                                         \
  X(float, previous_pellar_reward_impressions_creative)                                                 \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, clicks, )                                                      \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, clicks, _game)                                                 \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, clicks, _game_day)                                             \
  ZQ_LLC_COUNTS_MIXED(X, int32_t, float, clicks, _session)                                              \
  X(float, previous_pellar_interstitial_clicks_creative)                                                \
  X(float, previous_pellar_reward_clicks_creative)                                                      \
  ZQ_LLC_RATES(X, )                                                                                     \
  ZQ_LLC_RATES(X, _game)                                                                                \
  ZQ_LLC_RATES(X, _game_day)                                                                            \
  ZQ_LLC_RATES(X, _session)                                                                             \
  X(float, previous_pellar_interstitial_ctr_creative)                                                   \
  X(float, previous_pellar_reward_ctr_creative)                                                         \
  X(float, previous_pellar_ctr_creative)                                                                \
  X(float, previous_pellar_interstitial_ipm_session)                                                    \
  X(float, previous_pellar_reward_ipm_session)                                                          \
  X(float, previous_pellar_ipm_session)                                                                 \
  X(std::string, quorvo_sdk_version)

}  // namespace ZQXPromo::LowLatencyCounters

namespace ZQXPromo {

// The prediction payload.
struct XPromoPredictStructure {
  // Several counts are float here and int32_t in Impression, so the field-by-field assignment
  // converts them: 3 becomes 3.0. A float holds whole numbers exactly up to 16,777,216. The ipm
  // fields have no counterpart in Impression and are worked out when the payload is built.
  ZQ_LLC_PREDICT_FIELDS(ZQ_LLC_MEMBER)

  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    ZQ_LLC_PREDICT_FIELDS(ZQ_LLC_VISIT)
  }
};

}  // namespace ZQXPromo

#undef ZQ_LLC_VISIT
#undef ZQ_LLC_MEMBER
