#include "engine/Input.h"

#include <vector>

#include "engine/Statics.h"

namespace Engine::Input {
namespace {

enum class Kind { Press, Move, Release };

struct Event {
  Kind kind;
  int finger;
  float x, y;
};

struct Pointer {
  bool down = false, held = false, up = false;
  PointerPosition position;
};

struct State {
  std::vector<Event> queued;
  Pointer pointers[MAX_POINTERS];
};

State& TheState() {
  static State state;
  return state;
}

State& Changed() {
  Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

bool Valid(int finger) { return finger >= 0 && finger < MAX_POINTERS; }

}  // namespace

void PressPointer(int finger, float x, float y) {
  if (Valid(finger)) Changed().queued.push_back({Kind::Press, finger, x, y});
}
void MovePointer(int finger, float x, float y) {
  if (Valid(finger)) Changed().queued.push_back({Kind::Move, finger, x, y});
}
void ReleasePointer(int finger) {
  if (Valid(finger)) Changed().queued.push_back({Kind::Release, finger, 0, 0});
}

bool GetPointerDown(int finger) { return Valid(finger) && TheState().pointers[finger].down; }
bool GetPointer(int finger) { return Valid(finger) && TheState().pointers[finger].held; }
bool GetPointerUp(int finger) { return Valid(finger) && TheState().pointers[finger].up; }
PointerPosition pointerPosition(int finger) { return Valid(finger) ? TheState().pointers[finger].position : PointerPosition{}; }

int pointerCount() {
  int count = 0;
  for (const Pointer& p : TheState().pointers) count += p.held ? 1 : 0;
  return count;
}

void Sample() {
  State& state = TheState();
  for (Pointer& p : state.pointers) p.down = p.up = false;
  if (state.queued.empty()) return;
  for (const Event& e : state.queued) {
    Pointer& p = state.pointers[e.finger];
    switch (e.kind) {
      case Kind::Press:
        p.down = !p.held || p.down;
        p.held = true;
        p.position = {e.x, e.y};
        break;
      case Kind::Move: p.position = {e.x, e.y}; break;
      case Kind::Release:
        p.up = p.held || p.up;
        p.held = false;
        break;
    }
  }
  state.queued.clear();
}

}  // namespace Engine::Input
