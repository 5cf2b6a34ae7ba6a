#pragma once
// Test seam of the shared generator: while an answerer is set, every draw of Engine::Random is
// answered by it instead of the seeded stream, which stays where it was.
#include <functional>

namespace Engine::detail {

enum class RandomDrawKind { Integer, Float, Value, Raw };

// (kind, lower bound, upper bound) -> answer. Integer: [min, max); Float: [min, max]; Value: [0, 1];
// Raw: [0, 2^32).
using RandomAnswerer = std::function<double(RandomDrawKind, double, double)>;

// Null restores the seeded stream.
void SetRandomAnswerer(RandomAnswerer answerer);
// A draw from the seeded stream, past any answerer.
double SeededDraw(RandomDrawKind kind, double min, double max);

}  // namespace Engine::detail
