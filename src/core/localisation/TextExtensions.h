#pragma once
// Helpers on text elements.
namespace Engine {
class Text;
}

namespace ZQLocalisation::Localisation {

class TextExtensions {
 public:
  // Keeps the colour and sets its alpha to the smaller of `alpha` and 1.
  static void SetTextAlpha(Engine::Text* text, float alpha);
};

}  // namespace ZQLocalisation::Localisation
