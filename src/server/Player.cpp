/*
 * Declares which reply keys fill the player record and its nested acquisition entries.
 */
#include "server/Player.h"

namespace ZQServer::Requests {

void Player::Acquisition::AddMappings() {
  AddMapping("status", &Acquisition::status);
  AddMapping("source", &Acquisition::source);
  AddMapping("source_hash", &Acquisition::sourceHash);
  AddMapping("campaign", &Acquisition::campaign);
  AddMapping("campaign_hash", &Acquisition::campaignHash);
}

void Player::AddMappings() {
  // The first declaration of a key wins, so a key the base class has already mapped can't be
  // redirected to another field below.
  ServerObjectDocument::AddMappings();
  AddMapping("country", &Player::country);
  AddMapping("push_notification_token", &Player::pushNotificationToken);
  AddMapping("status", &Player::status);
  AddMapping("last_active", &Player::lastActive);
  AddMapping("player_type", &Player::playerType);
  AddMapping("acquisition", &Player::acquisition);
  AddMapping("record_analytics", &Player::recordAnalytics);
  // Holds a hash, not the identifier itself; PlayerHandler compares it with a hash made on the
  // device before sending an update.
  AddMapping("advertising_id", &Player::advertisingID);
  AddMapping("vendor_id", &Player::vendorID);
  AddMapping("pristine_player", &Player::pristinePlayer);
  AddMapping("facebook_business_token", &Player::facebookBusinessToken);
  AddMapping("adjust_id", &Player::adjustID);
  AddMapping("is_reinstall", &Player::reinstall);
}

}  // namespace ZQServer::Requests
