/*
 * Changes only the alpha of a text element's colour, by reading, editing and writing it back; null
 * is ignored.
 */
#include "core/localisation/TextExtensions.h"

#include <algorithm>

#include "engine/Graphic.h"

namespace ZQLocalisation::Localisation {

void TextExtensions::SetTextAlpha(Engine::Text* text, float alpha) {
  if (!text) return;
  Engine::Color color = text->color();
  color.a = std::min(alpha, 1.0f);
  text->SetColor(color);
}

}  // namespace ZQLocalisation::Localisation
