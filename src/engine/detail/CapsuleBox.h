#pragma once
// Exact contacts between a capsule and a box, in closed form. Bullet's general convex path (GJK and
// EPA against a box with rounded edges) costs many times more per pair, and the car is a capsule on
// a track of boxes.
#include "engine/Math.h"

namespace Engine::detail {

struct CapsuleBoxContact {
  Vector3 onBox;   // on the box's surface
  Vector3 normal;  // unit, from the box towards the capsule
  float distance = 0;  // between the surfaces along the normal; negative while they overlap
};

constexpr int MAX_CAPSULE_BOX_CONTACTS = 3;

// In the box's frame (centred on the origin, axis-aligned, half extents `half`): the capsule's core
// runs from a to b. Writes the contacts closer than maxDistance, the deepest first, and returns
// their count: one where the capsule meets the box at a point, two where it lies along a face.
int CapsuleBoxContacts(Vector3 a, Vector3 b, float radius, Vector3 half, float maxDistance,
                       CapsuleBoxContact out[MAX_CAPSULE_BOX_CONTACTS]);

}  // namespace Engine::detail
