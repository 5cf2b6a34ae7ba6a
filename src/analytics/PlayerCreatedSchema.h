#pragma once
// The closed event "player_created": the back end has created this installation's player. It
// describes the device; a screen's size is its diagonal in inches, and above 6.75 it is a tablet.
#include <optional>
#include <string>
#include <vector>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class PlayerCreatedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_created";
  static constexpr float TABLET_SCREEN_SIZE = 6.75f;

  // The segment ids are not sent.
  PlayerCreatedSchema(const std::string& countryCode, const std::optional<std::vector<std::string>>& segmentIDs,
                      bool reinstall);

  // sqrt(width² + height²) / dpi, or 0 without a dpi.
  static float ScreenSize(int width, int height, float dpi);
};

}  // namespace ZQAnalytics::Analytics
