#pragma once
// The race's scene, "MainScene", and the templates it uses: the arena, the theme manager, the car
// and the three screens. The splash screen loads it.
namespace Engine {
class GameObject;
}

namespace Swervix::App {

inline constexpr const char* MAIN_SCENE = "MainScene";
inline constexpr const char* ARENA_TEMPLATE = "Prefabs/Arena";
inline constexpr const char* THEME_MANAGER_TEMPLATE = "Prefabs/ThemeManager";
inline constexpr const char* GAME_OVER_STATS_TEMPLATE = "Prefabs/UI/GameOverStats";
inline constexpr const char* DEFAULT_CAR_TEMPLATE = "Prefabs/Cars/09_Muscle_Red";

// Registers "MainScene" and its templates; once, before any world exists.
void RegisterMainScene();
void BuildMainScene();

}  // namespace Swervix::App
