#pragma once
// The start screen's template and the templates it uses: the carousel's cells, the new-car popup, the
// ambient cross-promotion holder and the customise screen. Main thread.
class CarSelectWidget;
class StartScreen;
namespace Engine {
class GameObject;
}

namespace StartScreenTemplates {

inline constexpr const char* CELL = "Prefabs/UI/CarSelectCell";
inline constexpr const char* COMING_SOON_CELL = "Prefabs/UI/CarSelectCellComingSoon";
// A plain holder that the cross-promotion display fills with its ambient widget; the game-over screen
// uses it too.
inline constexpr const char* AMBIENT_HOLDER = "Prefabs/UI/CrossPromotionAmbientHolder";
inline constexpr const char* CUSTOMISE_SCREEN = "Prefabs/Screens/CustomiseScreen";

// Builds the start screen's tree, not yet woken.
Engine::GameObject* BuildStartScreen();
// The carousel with its call-to-action bar, both under `parent`; `screen` may be none.
CarSelectWidget* BuildCarousel(Engine::GameObject* parent, StartScreen* screen);
// Every template above but the start screen's own, which the main scene registers.
void Register();

}  // namespace StartScreenTemplates
