/*
 * Binds the JSON keys of an ad and of a widget location to their fields, each after running the
 * base document's own mapping. The key text is what has to match the data, so a field can be
 * renamed freely but a key cannot.
 */
#include "server/CrossPromotionRecords.h"

namespace ZQServer::Requests {

void CrossPromotionAd::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("location_id", &CrossPromotionAd::locationId);
  AddMapping("name", &CrossPromotionAd::name);
  AddMapping("ad_index", &CrossPromotionAd::adIndex);
  AddMapping("video_url", &CrossPromotionAd::videoUrl);
  AddMapping("loop_count", &CrossPromotionAd::loopCount);
  AddMapping("status", &CrossPromotionAd::status);
  // The key reads "actioned_url" although the field is actionUrl.
  AddMapping("actioned_url", &CrossPromotionAd::actionUrl);
  AddMapping("backup_image_url", &CrossPromotionAd::backupImageUrl);
  AddMapping("timer_ms", &CrossPromotionAd::timer);
}

void CrossPromotionLocationInfo::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &CrossPromotionLocationInfo::name);
  AddMapping("mute", &CrossPromotionLocationInfo::mute);
  AddMapping("show_ads", &CrossPromotionLocationInfo::showAds);
  AddMapping("daily_reset", &CrossPromotionLocationInfo::dailyReset);
  // Kept as one table, so a new setting needs no line here, only a GetParam call with its key.
  AddMapping("custom_settings", &CrossPromotionLocationInfo::customSettings);
}

}  // namespace ZQServer::Requests
