#pragma once
// An on-device check of the memory figures: two buttons (read again, ask for a garbage collection)
// and ten labels drawn on the engine's overlay; the back key quits. No scene carries it by default.
// Main thread.
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"

class test : public Engine::Component {
 public:
  int bx = 0;
  int by = 0;

  int fontSize() const { return m_fontSize; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGUI();

  int m_fontSize = 22;
  Engine::FrameHooks::Id m_overlay = 0;
};
