#pragma once
// The authored track: the section templates, the start and end pieces, the tutorial plane and the
// coin, built from the asset "Tracks/TrackSections" and registered as templates.
#include <string>
#include <vector>

class TrackController;

namespace TrackTemplates {

inline constexpr const char* TRACK_SECTIONS_ASSET = "Tracks/TrackSections";

struct TemplatePaths {
  std::vector<std::string> sections;  // the random choice's candidates, in the order examined
  std::vector<std::string> starts;    // 0 starts a level, 1 the simple tutorial track
  std::string end;
  std::string tutorial;
  std::string coin;
};

// Registers every template the asset describes and answers their paths; a missing or malformed
// asset registers nothing (logged).
TemplatePaths Register();
// Lists the templates in the track builder.
void Configure(TrackController& track, const TemplatePaths& paths);

}  // namespace TrackTemplates
