#pragma once
// An immediate-mode overlay for on-device checks: hooks added with FrameHooks::AddOverlay draw
// buttons and rich-text labels each frame, in screen pixels from the top-left corner. Nothing is
// drawn headless; each pass's controls are recorded so tests (and the window) can read them, and a
// press queued for a button's text is answered by that button in the next pass. Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine::Overlay {

inline constexpr int DEFAULT_FONT_SIZE = 0;  // the skin's own size

enum class Kind { Button, Label };

struct Control {
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  int fontSize = DEFAULT_FONT_SIZE;
  friend bool operator==(const Control&, const Control&) = default;
};

// True when the button was pressed since the last pass.
bool Button(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view richText);
// For the controls drawn after it, in this and later passes.
void SetFontSize(int size);
int fontSize();

// The controls of the last finished pass, in drawing order.
const std::vector<Control>& Controls();
// The next pass's buttons with this text answer true, once.
void Press(std::string_view text);

namespace detail {
// The frame loop's pass around the overlay hooks.
void BeginPass();
void EndPass();
}  // namespace detail

}  // namespace Engine::Overlay
