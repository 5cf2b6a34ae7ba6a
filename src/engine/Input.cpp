/*
 * Queues pointer and key events as they are fed and applies them in order in Sample(), so the
 * getters answer the same between two samples unless Reset() intervenes. Everything shares one
 * State; the feeding functions and Reset() reach it through Changed(), which registers its reset,
 * while the getters and Sample() use it directly. Out-of-range fingers and keys are dropped on
 * entry, which is what lets Sample() index the arrays unchecked.
 */
#include "engine/Input.h"

#include <vector>

#include "engine/Statics.h"

namespace Engine::Input {
namespace {

enum class Kind { Press, Move, Release, KeyPress, KeyRelease };

// Must cover each KeyCode value: a key whose value reaches this count is ignored when fed and
// reads as not pressed.
constexpr int KEY_COUNT = 1;

struct Event {
  Kind kind;
  int finger;  // the key for key events
  float x, y;
};

struct Key {
  bool down = false, held = false, up = false;
};

struct Pointer {
  bool down = false, held = false, up = false;
  PointerPosition position;
};

struct State {
  std::vector<Event> queued;
  Pointer pointers[MAX_POINTERS];
  Key keys[KEY_COUNT];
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
int KeyIndex(KeyCode key) { return static_cast<int>(key); }
bool ValidKey(int key) { return key >= 0 && key < KEY_COUNT; }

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

void PressKey(KeyCode key) {
  if (ValidKey(KeyIndex(key))) Changed().queued.push_back({Kind::KeyPress, KeyIndex(key), 0, 0});
}
void ReleaseKey(KeyCode key) {
  if (ValidKey(KeyIndex(key))) Changed().queued.push_back({Kind::KeyRelease, KeyIndex(key), 0, 0});
}
bool GetKeyDown(KeyCode key) { return ValidKey(KeyIndex(key)) && TheState().keys[KeyIndex(key)].down; }
bool GetKey(KeyCode key) { return ValidKey(KeyIndex(key)) && TheState().keys[KeyIndex(key)].held; }
bool GetKeyUp(KeyCode key) { return ValidKey(KeyIndex(key)) && TheState().keys[KeyIndex(key)].up; }

void Reset() {
  State& state = Changed();
  state.queued.clear();
  // Positions are left alone, so pointerPosition() still gives the last sampled point.
  for (Pointer& p : state.pointers) p.down = p.held = p.up = false;
  for (Key& k : state.keys) k.down = k.held = k.up = false;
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
  // Edges last one sample, so they are cleared even when nothing is queued; held carries over.
  for (Pointer& p : state.pointers) p.down = p.up = false;
  for (Key& k : state.keys) k.down = k.up = false;
  if (state.queued.empty()) return;
  for (const Event& e : state.queued) {
    if (e.kind == Kind::KeyPress || e.kind == Kind::KeyRelease) {
      Key& k = state.keys[e.finger];
      if (e.kind == Kind::KeyPress) {
        // An edge needs a change of state, and once set it survives the rest of the queue: press
        // then release in one frame leaves down and up both true with held false, while pressing a
        // key already held gives no new down.
        k.down = !k.held || k.down;
        k.held = true;
      } else {
        k.up = k.held || k.up;
        k.held = false;
      }
      continue;
    }
    Pointer& p = state.pointers[e.finger];
    switch (e.kind) {
      case Kind::Press:
        p.down = !p.held || p.down;
        p.held = true;
        p.position = {e.x, e.y};
        break;
      // Taken with or without a press, so the position also follows a pointer that is not held.
      case Kind::Move: p.position = {e.x, e.y}; break;
      case Kind::Release:
        p.up = p.held || p.up;
        p.held = false;
        break;
      default: break;
    }
  }
  state.queued.clear();
}

}  // namespace Engine::Input
