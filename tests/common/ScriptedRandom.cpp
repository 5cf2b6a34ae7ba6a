/*
 * Hooks into the shared generator for the object's lifetime and picks an answer for each draw. An
 * answer function goes first, then the next script value, then the seeded stream; whichever
 * answers, the draw is recorded with its bounds.
 */
#include "ScriptedRandom.h"

#include <stdexcept>

#include "engine/Log.h"

namespace Engine::Testing {
namespace {

bool g_active = false;

}  // namespace

ScriptedRandom::ScriptedRandom(std::vector<double> script) : script_(script.begin(), script.end()) {
  // Thrown before anything is registered, so the instance already living keeps answering.
  if (g_active) throw std::logic_error("ScriptedRandom: one at a time");
  g_active = true;
  // The generator now holds `this`, so the object must stay in place until its destructor
  // unregisters it.
  detail::SetRandomAnswerer([this](RandomDraw::Kind kind, double min, double max) { return Draw(kind, min, max); });
}

// Delegates with an empty script; answer_ is set afterwards and takes precedence in Draw.
ScriptedRandom::ScriptedRandom(Answer answer) : ScriptedRandom(std::vector<double>{}) { answer_ = std::move(answer); }

ScriptedRandom::~ScriptedRandom() {
  detail::SetRandomAnswerer(nullptr);
  g_active = false;
}

double ScriptedRandom::Draw(RandomDraw::Kind kind, double min, double max) {
  RandomDraw draw{kind, min, max, 0};
  if (answer_) {
    draw.answer = answer_(draw);
  } else if (!script_.empty()) {
    // Handed out as written, with no check against the bounds.
    draw.answer = script_.front();
    script_.pop_front();
  } else {
    Log::Error("ScriptedRandom: the script ran out at draw " + std::to_string(draws_.size() + 1));
    draw.answer = detail::SeededDraw(kind, min, max);
  }
  draws_.push_back(draw);
  return draw.answer;
}

std::vector<int> ScriptedRandom::integerBounds() const {
  std::vector<int> out;
  for (const RandomDraw& d : draws_)
    if (d.kind == RandomDraw::Kind::Integer) out.push_back(static_cast<int>(d.max));
  return out;
}

}  // namespace Engine::Testing
