#pragma once
// The car's heading side: LEFT faces along +z (0°), RIGHT along +x (90°).
#include <cstdint>

enum class Direction : int32_t { LEFT = 0, RIGHT = 1 };
