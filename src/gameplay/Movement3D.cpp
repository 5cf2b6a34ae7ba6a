/*
 * Stores a start, a destination and a duration when a move begins, then sets the position from the
 * elapsed share in each Update, so a new move simply replaces a running one.
 */
#include "gameplay/Movement3D.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"

float Movement3D::Progress(float a, bool linear) {
  // Smooth step: 0.25 gives 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
  if (!linear) a = a * a * (3 - 2 * a);
  return std::clamp(a, 0.0f, 1.0f);
}

void Movement3D::Awake() { moving = false; }

void Movement3D::MoveTo(Engine::Vector3 p, float time) {
  startPos = transform()->localPosition();
  destinationPos = p;
  travelTime = time;
  timePassed = 0;
  moving = true;
}

void Movement3D::MoveBy(Engine::Vector3 offset, float time, bool linear) {
  startPos = transform()->localPosition();
  destinationPos = startPos + offset;
  travelTime = time;
  timePassed = 0;
  moving = true;
  isLinear = linear;
}

void Movement3D::ResetPosition() {
  transform()->SetLocalPosition(startPos);
  moving = false;
}

void Movement3D::Update() {
  if (!moving) return;
  timePassed += Engine::Time::deltaTime();
  // A travel time of 0 or less finishes in the next Update instead of dividing by zero.
  float a = travelTime > 0 ? timePassed / travelTime : 1;
  if (a >= 1) {
    moving = false;
    a = 1;
  }
  transform()->SetLocalPosition(startPos + (destinationPos - startPos) * Progress(a, isLinear));
}
