#pragma once
// The customise screen's templates: the screen with its table, the row, the theme cell and the
// filler; and the arrow on the start screen's customise button. Main thread.
namespace Engine {
class GameObject;
}

namespace CustomiseTemplates {

inline constexpr const char* ROW = "Prefabs/UI/CustomiseMetaCell";
inline constexpr const char* CELL = "Prefabs/UI/CustomiseCell";
inline constexpr const char* FILLER = "Prefabs/UI/CustomiseCellEmpty";

// Puts the arrow, its animations and its CustomiseButtonArrow on the button's object.
void AddArrow(Engine::GameObject* customiseButton);
// The screen at `screenPath`, the row, the cell and the filler.
void Register(const char* screenPath);

}  // namespace CustomiseTemplates
