#pragma once
// Pointer and key input as the frame sees it: down / held / up per finger index (and per key) this
// frame. Tests and the app feed events at any time; they take effect at the next frame's input sample.
// Main thread.
namespace Engine::Input {

constexpr int MAX_POINTERS = 10;

struct PointerPosition {
  float x = 0, y = 0;
};

void PressPointer(int finger, float x, float y);
void MovePointer(int finger, float x, float y);
void ReleasePointer(int finger);

bool GetPointerDown(int finger);  // pressed this frame
bool GetPointer(int finger);      // held this frame
bool GetPointerUp(int finger);    // released this frame
PointerPosition pointerPosition(int finger);
int pointerCount();  // fingers held this frame

// The keys the game reads; Escape is the platform's back button.
enum class KeyCode { Escape };
void PressKey(KeyCode key);
void ReleaseKey(KeyCode key);
bool GetKeyDown(KeyCode key);  // pressed this frame
bool GetKey(KeyCode key);      // held this frame
bool GetKeyUp(KeyCode key);    // released this frame

// Forgets every press: held pointers and keys read released (with no up edge) until pressed again,
// and events not yet sampled are dropped.
void Reset();

// The world's input sample at the start of each frame.
void Sample();

}  // namespace Engine::Input
