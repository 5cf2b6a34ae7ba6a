/*
 * Records the controls drawn in a pass and answers presses queued before it. BeginPass moves
 * queued presses into the answering list, drawing calls append to the current list, and EndPass
 * publishes that list for Controls and drops unanswered presses.
 */
#include "engine/Overlay.h"

#include <algorithm>
#include <utility>

#include "engine/Statics.h"

namespace Engine::Overlay {
namespace {

struct State {
  std::vector<Control> drawing;
  std::vector<Control> last;
  std::vector<std::string> queued;   // presses for the next pass
  std::vector<std::string> pressed;  // presses this pass answers
  int fontSize = DEFAULT_FONT_SIZE;
  bool inPass = false;
};

State& TheState() {
  static State state;
  return state;
}

State& Changed() {
  Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

}  // namespace

bool Button(const Rect& rect, std::string_view text) {
  State& state = Changed();
  state.drawing.push_back({Kind::Button, rect, std::string(text), state.fontSize});
  auto it = std::find(state.pressed.begin(), state.pressed.end(), text);
  if (it == state.pressed.end()) return false;
  // One press is used up by one button, so two buttons with the same text need two presses to both
  // answer.
  state.pressed.erase(it);
  return true;
}

void Label(const Rect& rect, std::string_view richText) {
  State& state = Changed();
  state.drawing.push_back({Kind::Label, rect, std::string(richText), state.fontSize});
}

void SetFontSize(int size) { Changed().fontSize = size; }
int fontSize() { return TheState().fontSize; }

const std::vector<Control>& Controls() { return TheState().last; }

void Press(std::string_view text) { Changed().queued.emplace_back(text); }

namespace detail {

void BeginPass() {
  State& state = TheState();
  // A non-empty last list still needs a pass, or controls no longer drawn would stay in
  // Controls().
  if (state.queued.empty() && state.last.empty() && state.drawing.empty()) return;  // nothing to do
  state.drawing.clear();
  state.pressed = std::exchange(state.queued, {});
  state.inPass = true;
}

void EndPass() {
  State& state = TheState();
  if (!state.inPass && state.drawing.empty()) return;
  state.last = std::exchange(state.drawing, {});
  state.pressed.clear();
  state.inPass = false;
}

}  // namespace detail

}  // namespace Engine::Overlay
