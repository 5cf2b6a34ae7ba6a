#pragma once
// While it lives, the shared generator (Engine::Random) answers from a script or a function of the
// bounds, and every draw is recorded; the seeded stream resumes where it was when it ends. A script
// that runs out logs an error and answers from the seeded stream.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/detail/RandomSeam.h"

namespace Engine::Testing {

struct RandomDraw {
  using Kind = detail::RandomDrawKind;
  Kind kind;
  double min, max;  // Integer: [min, max); Float: [min, max]; Value: [0, 1]; Raw: [0, 2^32)
  double answer;
};

class ScriptedRandom {
 public:
  using Answer = std::function<double(const RandomDraw& request)>;  // `answer` of the request is 0

  explicit ScriptedRandom(std::vector<double> script);
  explicit ScriptedRandom(Answer answer);
  ~ScriptedRandom();
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  const std::vector<RandomDraw>& draws() const { return draws_; }
  // The upper bounds of the integer draws, in order (what a shuffle asked for).
  std::vector<int> integerBounds() const;

 private:
  double Draw(RandomDraw::Kind kind, double min, double max);

  std::deque<double> script_;
  Answer answer_;
  std::vector<RandomDraw> draws_;
};

}  // namespace Engine::Testing
