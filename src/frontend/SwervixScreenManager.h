#pragma once
// The game's table of its four main screens, by enumeration value, over the screen stack.
#include <array>
#include <cstdint>
#include <string>

namespace UI {
class Screen;
}

class SwervixScreenManager {
 public:
  enum class Screen : int32_t { START_SCREEN = 0, GAME_SCREEN = 1, CUSTOMISATION_SCREEN = 2, GAME_OVER_UI = 3 };

  static constexpr std::array<const char*, 4> ScreenNames{
      "Prefabs/Screens/StartScreen", "Prefabs/Screens/GameScreen", "Prefabs/Screens/CustomiseScreen",
      "Prefabs/Screens/GameOverUI"};

  SwervixScreenManager() = delete;

  static std::string GetScreenName(Screen value) { return ScreenNames[static_cast<size_t>(value)]; }
  // Each answers the new screen, or null.
  static UI::Screen* PushScreen(Screen value, bool pushBehind);
  static UI::Screen* ReplaceScreen(Screen value, bool pushBehind);
  static UI::Screen* ReplaceAllScreens(Screen value);
  static void PopScreen();
};
