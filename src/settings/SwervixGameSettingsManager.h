#pragma once
// The interstitial locations of the game-over screen: the "location" entries of the interstitial
// location settings must carry these names for those interstitials to be configured.
namespace SwervixServerObject {

class SwervixGameSettingsManager {
 public:
  SwervixGameSettingsManager() = default;

  static constexpr const char* INTERSTITAL_GAMEOVER = "interstitial_gameover";
  static constexpr const char* INTERSTITAL_GAMEOVER_AUTO_HOME = "interstitial_gameover_auto_home";
  static constexpr const char* INTERSTITAL_GAMEOVER_AUTO_RESTART = "interstitial_gameover_auto_restart";
};

}  // namespace SwervixServerObject
